#pragma once
// The generic walker over record layouts (record_layout.h): read at the file's version, write
// at any version, clear and copy the registered members, count the entries of a version.
#include <algorithm>
#include <string>
#include <tuple>
#include <type_traits>

#include "data/record/data_reader.h"
#include "data/record/data_writer.h"
#include "data/record/record_layout.h"

namespace rec {

template <class R>
inline constexpr auto kLayout = R::Layout();

template <class R, class F>
constexpr void ForEachField(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, kLayout<R>);
}

template <class D>
inline constexpr Section kSectionOf = std::decay_t<D>::kSection;

// Bytes one body entry holds.
template <class R, class M>
constexpr size_t EntryBytes(const NumField<R, M>&) {
    return sizeof(M);
}
template <class R, class T, size_t N>
constexpr size_t EntryBytes(const ElemField<R, T, N>&) {
    return sizeof(T);
}
template <class T, size_t N>
constexpr size_t EntryBytes(const SkipField<T, N>&) {
    return sizeof(T) * N;
}
template <class R, class M>
constexpr int64_t EntryElements(const NumField<R, M>&) {
    return Wire<M>::kCount;
}
template <class R, class T, size_t N>
constexpr int64_t EntryElements(const ElemField<R, T, N>&) {
    return 1;
}
template <class T, size_t N>
constexpr int64_t EntryElements(const SkipField<T, N>&) {
    return N;
}

// B of a body at version v (the member entries).
template <class R>
constexpr int32_t CountEntries(int32_t v) {
    int32_t n = 0;
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Body) n += f.ver.Has(v) ? 1 : 0;
    });
    return n;
}
// S of a body at version v (the texts).
template <class R>
constexpr int32_t CountTexts(int32_t v) {
    int32_t n = 0;
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Text) n += f.ver.Has(v) ? 1 : 0;
    });
    return n;
}
// Elements of the body at version v: the most entries a finer registration could give.
template <class R>
constexpr int64_t CountElements(int32_t v) {
    int64_t n = 0;
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Body) {
            if (f.ver.Has(v)) n += EntryElements(f);
        }
    });
    return n;
}

template <class R>
size_t MinEncodedSize(int32_t v);

template <class R, class T, class M>
size_t MinTailBytesOf(const ListField<R, T, M>&, int32_t) {
    return 4;
}
template <class R, class T>
size_t MinTailBytesOf(const ValuesField<R, T>&, int32_t) {
    return 4;
}
template <class R>
size_t MinTailBytesOf(const CustomField<R>& f, int32_t) {
    return f.minBytes;
}
template <class R, class M>
size_t MinTailBytesOf(const RawField<R, M>&, int32_t) {
    return sizeof(M);
}
template <class R, class T>
size_t MinTailBytesOf(const OptField<R, T>&, int32_t) {
    return 4;
}
template <class R, class T>
size_t MinTailBytesOf(const SubField<R, T>&, int32_t v) {
    return MinEncodedSize<T>(v);
}
template <class R, class T, size_t N>
size_t MinTailBytesOf(const RecordsField<R, T, N>&, int32_t v) {
    return N * MinEncodedSize<T>(v);
}
template <class R>
size_t MinTailBytesOf(const RawTextField<R>&, int32_t) {
    return 4;
}

// The fewest bytes a record of version v can take in a file: bounds every list count.
template <class R>
size_t MinEncodedSize(int32_t v) {
    size_t n = 8;  // B and S
    if constexpr (requires { R::kBodyless; }) n = 0;
    ForEachField<R>([&](const auto& f) {
        if (!f.ver.Has(v)) return;
        if constexpr (kSectionOf<decltype(f)> == Section::Body) {
            n += EntryBytes(f);
        } else if constexpr (kSectionOf<decltype(f)> == Section::Text) {
            n += 4;
        } else {
            n += MinTailBytesOf(f, v);
        }
    });
    return n;
}

// ---- Read ----

template <class R>
void ReadRecord(DataReader& in, R& r);

template <class R, class B, class M>
void ReadBodyField(DataReader& in, R& r, const NumField<B, M>& f) {
    in.Bytes(&(r.*f.member), sizeof(M));
}
template <class R, class B, class T, size_t N>
void ReadBodyField(DataReader& in, R& r, const ElemField<B, T, N>& f) {
    in.Bytes(&(r.*f.member)[f.index], sizeof(T));
}
template <class R, class T, size_t N>
void ReadBodyField(DataReader& in, R&, const SkipField<T, N>&) {
    in.Skip(sizeof(T) * N);
}

inline void StripCR(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
}

// One record body: B entries, then S texts, at the reader's version.
template <class R>
void ReadBody(DataReader& in, R& r) {
    const int32_t v = in.ctx.version;
    const int32_t entries = in.I32();
    const int32_t expected = CountEntries<R>(v);
    if (entries != expected) {
        // The bytes of the plain section do not depend on how the members were grouped into
        // entries, so a count that a different grouping could give is read as the layout.
        if (entries < 0 || (entries == 0) != (expected == 0) || entries > CountElements<R>(v)) {
            in.Fail("member count %d where the layout has %d", entries, expected);
        }
        in.Warn("member count %d where the layout of version %d has %d", entries, v, expected);
    }
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Body) {
            if (f.ver.Has(v)) ReadBodyField(in, r, f);
        }
    });
    const int32_t texts = in.I32();
    const int32_t expectedTexts = CountTexts<R>(v);
    if (texts != expectedTexts) {
        in.Fail("text count %d where the layout has %d", texts, expectedTexts);
    }
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Text) {
            if (!f.ver.Has(v)) return;
            DataReader::Scope scope(in, f.name);
            std::string text = in.Text();
            if (in.ctx.bStripCR) StripCR(text);
            r.*f.member = std::move(text);
        }
    });
}

template <class R, class B, class T, class M>
void ReadTail(DataReader& in, R& r, const ListField<B, T, M>& f) {
    const int32_t v = in.ctx.version;
    int32_t n;
    {
        DataReader::Scope scope(in, f.name);
        n = in.Count(MinEncodedSize<T>(v) + (f.bPlaced ? 4 : 0), f.cap);
    }
    std::vector<T>& list = ListVector(r.*f.member);
    list.clear();
    list.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        DataReader::Scope scope(in, f.name, i);
        if (in.ctx.cancelled && in.ctx.cancelled()) in.Fail("reading cancelled");
        if (f.bPlaced) in.I32();  // a placed record's leading int32 carries nothing
        ReadRecord(in, list[static_cast<size_t>(i)]);
    }
}
template <class R, class B, class T>
void ReadTail(DataReader& in, R& r, const ValuesField<B, T>& f) {
    DataReader::Scope scope(in, f.name);
    const int32_t n = in.Count(sizeof(T), f.cap);
    std::vector<T>& list = r.*f.member;
    list.resize(static_cast<size_t>(n));
    in.Bytes(list.data(), sizeof(T) * static_cast<size_t>(n));
}
template <class R, class B, class M>
void ReadTail(DataReader& in, R& r, const RawField<B, M>& f) {
    DataReader::Scope scope(in, f.name);
    in.Bytes(&(r.*f.member), sizeof(M));
}
template <class R, class B, class T>
void ReadTail(DataReader& in, R& r, const OptField<B, T>& f) {
    DataReader::Scope scope(in, f.name);
    std::optional<T>& sub = r.*f.member;
    if (in.I32() != 0) {
        sub.emplace();
        ReadRecord(in, *sub);
    } else {
        sub.reset();
    }
}
template <class R, class B, class T>
void ReadTail(DataReader& in, R& r, const SubField<B, T>& f) {
    DataReader::Scope scope(in, f.name);
    ReadRecord(in, r.*f.member);
}
template <class R, class B, class T, size_t N>
void ReadTail(DataReader& in, R& r, const RecordsField<B, T, N>& f) {
    for (size_t i = 0; i < N; ++i) {
        DataReader::Scope scope(in, f.name, static_cast<int32_t>(i));
        ReadRecord(in, (r.*f.member)[i]);
    }
}
template <class R, class B>
void ReadTail(DataReader& in, R& r, const RawTextField<B>& f) {
    DataReader::Scope scope(in, f.name);
    r.*f.member = in.Text();
}
template <class R, class B>
void ReadTail(DataReader& in, R& r, const CustomField<B>& f) {
    DataReader::Scope scope(in, f.name);
    f.read(in, r);
}

// Reads one record at the reader's version: body, tail, then the record's own AfterRead.
// A record whose file form is its tail alone (a file made of records one after the other)
// says so with `static constexpr bool kBodyless = true`.
template <class R>
inline constexpr bool kBodylessRecord = requires {
    R::kBodyless;
};

template <class R>
void ReadRecordContents(DataReader& in, R& r) {
    if constexpr (!kBodylessRecord<R>) ReadBody(in, r);
    const int32_t v = in.ctx.version;
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Tail) {
            if (f.ver.Has(v)) ReadTail(in, r, f);
        }
    });
    if constexpr (requires(const ReadContext& c) { r.AfterRead(c); }) r.AfterRead(in.ctx);
}

// Reads one record at the reader's version: body, tail, then the record's own AfterRead. A
// record that is the source of references for what it holds (a palette, a stage) gives its
// contents references of their own with `RefsForContents`, which fills the references its
// contents use (kept alive here for the read).
template <class R>
void ReadRecord(DataReader& in, R& r) {
    DataReader::Depth depth(in);
    if constexpr (requires(DataRefs & s) { r.RefsForContents(in.ctx.Refs(), s); }) {
        DataRefs inner;
        r.RefsForContents(in.ctx.Refs(), inner);
        const ReadContext outer = in.ctx;
        in.ctx.refs = &inner;
        ReadRecordContents(in, r);
        outer.nRepairs = in.ctx.nRepairs;
        outer.firstRepair = in.ctx.firstRepair;
        in.ctx = outer;
    } else {
        ReadRecordContents(in, r);
    }
}

// ---- Write ----

template <class R>
void WriteRecord(DataWriter& out, R& r);

template <class R, class B, class M>
void WriteBodyField(DataWriter& out, R& r, const NumField<B, M>& f) {
    out.Bytes(&(r.*f.member), sizeof(M));
}
template <class R, class B, class T, size_t N>
void WriteBodyField(DataWriter& out, R& r, const ElemField<B, T, N>& f) {
    out.Bytes(&(r.*f.member)[f.index], sizeof(T));
}
template <class R, class T, size_t N>
void WriteBodyField(DataWriter& out, R&, const SkipField<T, N>&) {
    out.Zeros(sizeof(T) * N);
}

// One record body at the writer's version; texts are cut at their first zero byte first.
template <class R>
void WriteBody(DataWriter& out, R& r) {
    const int32_t v = out.ctx.version;
    out.I32(CountEntries<R>(v));
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Body) {
            if (f.ver.Has(v)) WriteBodyField(out, r, f);
        }
    });
    out.I32(CountTexts<R>(v));
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Text) {
            if (!f.ver.Has(v)) return;
            CutAtZero(r.*f.member);
            out.Text(static_cast<const std::string&>(r.*f.member));
        }
    });
}

template <class R, class B, class T, class M>
void WriteTail(DataWriter& out, R& r, const ListField<B, T, M>& f) {
    std::vector<T>& list = ListVector(r.*f.member);
    out.I32(static_cast<int32_t>(list.size()));
    for (T& item : list) {
        if (f.bPlaced) out.I32(0);
        WriteRecord(out, item);
    }
}
template <class R, class B, class T>
void WriteTail(DataWriter& out, R& r, const ValuesField<B, T>& f) {
    const std::vector<T>& list = r.*f.member;
    out.I32(static_cast<int32_t>(list.size()));
    out.Bytes(list.data(), sizeof(T) * list.size());
}
template <class R, class B, class M>
void WriteTail(DataWriter& out, R& r, const RawField<B, M>& f) {
    out.Bytes(&(r.*f.member), sizeof(M));
}
template <class R, class B, class T>
void WriteTail(DataWriter& out, R& r, const OptField<B, T>& f) {
    std::optional<T>& sub = r.*f.member;
    out.I32(sub ? 1 : 0);
    if (sub) WriteRecord(out, *sub);
}
template <class R, class B, class T>
void WriteTail(DataWriter& out, R& r, const SubField<B, T>& f) {
    WriteRecord(out, r.*f.member);
}
template <class R, class B, class T, size_t N>
void WriteTail(DataWriter& out, R& r, const RecordsField<B, T, N>& f) {
    for (T& item : r.*f.member) WriteRecord(out, item);
}
template <class R, class B>
void WriteTail(DataWriter& out, R& r, const RawTextField<B>& f) {
    CutAtZero(r.*f.member);
    out.Text(r.*f.member);
}
template <class R, class B>
void WriteTail(DataWriter& out, R& r, const CustomField<B>& f) {
    f.write(out, r);
}

// Writes one record at the writer's version: the record's BeforeWrite repairs (unless the
// writer builds a raw fixture), body, tail.
template <class R>
void WriteRecord(DataWriter& out, R& r) {
    if constexpr (requires(const WriteContext& c) { r.BeforeWrite(c); }) {
        if (out.ctx.bRepair) r.BeforeWrite(out.ctx);
    }
    if constexpr (!kBodylessRecord<R>) WriteBody(out, r);
    const int32_t v = out.ctx.version;
    ForEachField<R>([&](const auto& f) {
        if constexpr (kSectionOf<decltype(f)> == Section::Tail) {
            if (f.ver.Has(v)) WriteTail(out, r, f);
        }
    });
}

// ---- Clear, copy ----

// Every member registered at DATA_VERSION set to zero and every registered text emptied;
// lists, sub-records and raw members are left alone.
template <class R>
void ClearRegistered(R& r) {
    ForEachField<R>([&](const auto& f) {
        using D = std::decay_t<decltype(f)>;
        if (!f.ver.Has(DATA_VERSION)) return;
        if constexpr (requires { f.index; }) {
            (r.*f.member)[f.index] = {};
        } else if constexpr (D::kSection == Section::Body && requires { f.member; }) {
            r.*f.member = {};
        } else if constexpr (D::kSection == Section::Text) {
            (r.*f.member).clear();
        }
    });
}

// Copies the members and texts registered at DATA_VERSION from another record of the class;
// lists and everything unregistered stay.
template <class R>
void CopyRegistered(R& dst, const R& src) {
    ForEachField<R>([&](const auto& f) {
        using D = std::decay_t<decltype(f)>;
        if (!f.ver.Has(DATA_VERSION)) return;
        if constexpr (requires { f.index; }) {
            (dst.*f.member)[f.index] = (src.*f.member)[f.index];
        } else if constexpr ((D::kSection == Section::Body || D::kSection == Section::Text) &&
                             requires { f.member; }) {
            dst.*f.member = src.*f.member;
        }
    });
}

// Whether two records of the class hold the same registered members, texts and lists (fields
// read and written by hand are not compared).
template <class R>
bool SameRegistered(const R& a, const R& b);

template <class M>
bool SameMember(const M& a, const M& b) {
    if constexpr (requires { M::Layout(); }) {
        return SameRegistered(a, b);
    } else if constexpr (requires {
                             a.has_value();
                             *a;
                         }) {
        return a.has_value() == b.has_value() && (!a || SameMember(*a, *b));
    } else if constexpr (requires {
                             a.size();
                             a.begin();
                             typename M::value_type;
                         } &&
                         !std::is_same_v<M, std::string>) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto& x, const auto& y) { return SameMember(x, y); });
    } else {
        return a == b;
    }
}

template <class R>
bool SameRegistered(const R& a, const R& b) {
    bool same = true;
    ForEachField<R>([&](const auto& f) {
        if constexpr (requires { f.member; }) {
            if (same) same = SameMember(a.*f.member, b.*f.member);
        }
    });
    return same;
}

}  // namespace rec
