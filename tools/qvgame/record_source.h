#pragma once
// Record sources of the default game: the JSON the data tool builds a data file from, written
// by hand with two conveniences that are expanded before the data tool sees them:
//  - keys starting with "#" are comments and are dropped;
//  - a list written as {"$map": {"rows": [...], "legend": {"c": {...}}, "origin": [x, y]}}
//    becomes one record per map character found in the legend, a copy of its template in
//    which the strings "$col" and "$row" are replaced by the cell's column and row (plus the
//    origin). A legend entry may also be a list of templates (several records per cell).
//    The character '.', blanks and the characters of an optional "ignore" string are empty
//    cells (so one set of rows can feed the block, character and item lists);
//  - an object holding "$layers": {"rows": [...], "origin": [x, y], "lists": {"blocks": {...},
//    "charas": {...}}} gets each named list made from the same rows with that list's legend;
//    a character known to another list's legend is ignored, an unknown one is an error.
#include <string>

#include <nlohmann/json.hpp>

namespace qvgame {

// Expands a record source in place. False with `error` (naming the JSON path) on a malformed
// map: rows of unequal length, a character without a legend entry, a bad origin.
bool ExpandRecordSource(nlohmann::json& source, std::string& error);

}  // namespace qvgame
