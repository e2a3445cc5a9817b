#include "tools/qvgame/record_source.h"

namespace qvgame {
namespace {

using nlohmann::json;

void Substitute(json& node, int col, int row) {
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (s == "$col")
            node = col;
        else if (s == "$row")
            node = row;
    } else if (node.is_array() || node.is_object()) {
        for (auto& child : node) Substitute(child, col, row);
    }
}

bool ExpandMap(const json& spec, const std::string& path, json& out, std::string& error) {
    if (!spec.is_object() || !spec.contains("rows") || !spec["rows"].is_array() ||
        !spec.contains("legend") || !spec["legend"].is_object()) {
        error = path + ": $map needs \"rows\" (array of strings) and \"legend\" (object)";
        return false;
    }
    int ox = 0, oy = 0;
    if (spec.contains("origin")) {
        const json& o = spec["origin"];
        if (!o.is_array() || o.size() != 2 || !o[0].is_number_integer() ||
            !o[1].is_number_integer()) {
            error = path + ": $map origin must be [column, row]";
            return false;
        }
        ox = o[0].get<int>();
        oy = o[1].get<int>();
    }
    std::string ignore;
    if (spec.contains("ignore")) {
        if (!spec["ignore"].is_string()) {
            error = path + ": $map ignore must be a string of map characters";
            return false;
        }
        ignore = spec["ignore"].get<std::string>();
    }
    out = json::array();
    size_t width = 0;
    const json& rows = spec["rows"];
    for (size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y].is_string()) {
            error = path + ": $map row " + std::to_string(y) + " is not a string";
            return false;
        }
        const std::string& line = rows[y].get_ref<const std::string&>();
        if (y == 0) width = line.size();
        if (line.size() != width) {
            error = path + ": $map row " + std::to_string(y) + " has " +
                    std::to_string(line.size()) + " cells, the first row " + std::to_string(width);
            return false;
        }
        for (size_t x = 0; x < line.size(); ++x) {
            const char c = line[x];
            if (c == '.' || c == ' ' || ignore.find(c) != std::string::npos) continue;
            const std::string key(1, c);
            if (!spec["legend"].contains(key)) {
                error = path + ": $map row " + std::to_string(y) + " column " + std::to_string(x) +
                        ": no legend entry for '" + key + "'";
                return false;
            }
            const json& entry = spec["legend"][key];
            const json templates = entry.is_array() ? entry : json::array({entry});
            for (json record : templates) {
                Substitute(record, ox + int(x), oy + int(y));
                out.push_back(std::move(record));
            }
        }
    }
    return true;
}

// "$layers": {"rows": [...], "origin": [x, y], "lists": {"name": {legend}, ...}} fills each
// named list of the enclosing object from the same rows; a character belongs to the list whose
// legend has it and is ignored by the others.
bool ExpandLayers(json& owner, const std::string& path, std::string& error) {
    const json spec = owner["$layers"];
    owner.erase("$layers");
    if (!spec.is_object() || !spec.contains("lists") || !spec["lists"].is_object() ||
        !spec.contains("rows")) {
        error = path + ": $layers needs \"rows\" and \"lists\" (object of legends)";
        return false;
    }
    std::string all;
    for (const auto& [name, legend] : spec["lists"].items()) {
        if (!legend.is_object()) {
            error = path + ".$layers.lists." + name + ": a legend must be an object";
            return false;
        }
        for (const auto& [key, value] : legend.items()) all += key;
    }
    for (const auto& [name, legend] : spec["lists"].items()) {
        std::string others;
        for (char c : all)
            if (!legend.contains(std::string(1, c))) others += c;
        json map = {{"rows", spec["rows"]}, {"legend", legend}, {"ignore", others}};
        if (spec.contains("origin")) map["origin"] = spec["origin"];
        json list;
        if (!ExpandMap(map, path + "." + name, list, error)) return false;
        owner[name] = std::move(list);
    }
    return true;
}

bool Expand(json& node, const std::string& path, std::string& error) {
    if (node.is_object() && node.contains("$layers") && !ExpandLayers(node, path, error))
        return false;
    if (node.is_object()) {
        if (node.size() == 1 && node.contains("$map")) {
            json expanded;
            if (!ExpandMap(node["$map"], path, expanded, error)) return false;
            // Templates may hold comments or maps of their own.
            if (!Expand(expanded, path, error)) return false;
            node = std::move(expanded);
            return true;
        }
        for (auto it = node.begin(); it != node.end();) {
            if (!it.key().empty() && it.key()[0] == '#') {
                it = node.erase(it);
                continue;
            }
            if (!Expand(it.value(), path + "." + it.key(), error)) return false;
            ++it;
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            if (!Expand(node[i], path + "[" + std::to_string(i) + "]", error)) return false;
    }
    return true;
}

}  // namespace

bool ExpandRecordSource(nlohmann::json& source, std::string& error) {
    return Expand(source, "", error);
}

}  // namespace qvgame
