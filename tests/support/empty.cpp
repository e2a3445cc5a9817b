// Keeps the support library non-empty before any helper exists.
namespace quorvex::test {
int supportLibraryAnchor() { return 0; }
}  // namespace quorvex::test
