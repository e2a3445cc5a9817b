#pragma once
// The common palette: the project-wide block, character and item definitions that stages use
// and placed definitions inherit from ("data\CommonPalette.cplt4").
#include <string>
#include <vector>

#include "data/stage/chara.h"
#include "data/stage/definition.h"
#include "data/stage/item.h"

struct cEdPalette : cSaveObject<cEdPalette> {
    std::vector<cEdBlock> blocks{cEdBlock()};
    std::vector<cEdChara> charas{cEdChara()};
    std::vector<cEdItem> items{cEdItem()};

    static constexpr auto Layout() {
        // The record registers nothing: its body is always empty.
        return std::tuple{rec::List("blocks", &cEdPalette::blocks),
                          rec::List("charas", &cEdPalette::charas),
                          rec::List("items", &cEdPalette::items)};
    }
    // While its entries are read, the palette being built is the common palette they
    // inherit from.
    void RefsForContents(const DataRefs& outer, DataRefs& inner) const {
        inner = RefsAsCommon(outer);
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx);

    PaletteView View() const { return PaletteView{&blocks, &charas, &items}; }
    // Lists filled to two entries, references repaired; `refs` names this palette as common.
    void Validate(const DataRefs& refs);
    // The references to use for this palette as the common palette.
    DataRefs RefsAsCommon(const DataRefs& outer) const;
};

// Entry 0 of each list reset to a new definition's values; its lists stay.
void ResetPaletteEntryZero(std::vector<cEdBlock>& blocks, std::vector<cEdChara>& charas,
                           std::vector<cEdItem>& items);
// Lists with fewer than two entries filled up with default entries.
void FillPaletteLists(std::vector<cEdBlock>& blocks, std::vector<cEdChara>& charas,
                      std::vector<cEdItem>& items);

// The global common palette.
cEdPalette& CommonPalette();
// Loads the common palette file into the global palette; false (palette unchanged, the detail
// in the report log) when the file is missing, newer or damaged. The caller shows
// "%s のロードに失敗！".
bool LoadCommonPalette(const std::string& path);
