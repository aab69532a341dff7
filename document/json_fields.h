// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The JSON files of the document (a design, a list of op-amp parts): one
// writer and one reader walk a description of their fields, and the reader
// refuses, with a reason for the user, anything but a whole file of the
// expected kind. Private to the document's sources.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/tab_fields.h"

namespace tessaron::json_fields {

// Keys in the order they are written, so the file reads as the window does.
using Json = nlohmann::ordered_json;

// A design nests four levels deep, a list of parts three; anything much
// deeper is neither, and is not built at all.
inline constexpr int kDeepestNesting = 16;
// A field's text is what fits on a line of the window.
inline constexpr std::size_t kLongestText = 1000;

template <class T, std::size_t N>
std::string_view nameIn(T value, const std::array<Named<T>, N>& names) {
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const Named<T>& n) { return n.value == value; });
    return found == names.end() ? std::string_view{} : found->name;
}

class Writer {
  public:
    explicit Writer(Json& root) : objects_{&root} {}

    void text(std::string_view key, const std::string& value) { at(key) = value; }
    void optionalText(std::string_view key, const std::string& value) { text(key, value); }
    void flag(std::string_view key, bool value) { at(key) = value; }
    void optionalRange(std::string_view key, const PartRange& range) {
        at(key) = Json::array({range.least, range.most});
    }
    template <class T>
    void whole(std::string_view key, T value, T, T) {
        at(key) = value;
    }
    template <class T, std::size_t N>
    void oneOf(std::string_view key, T value, const std::array<T, N>&) {
        at(key) = value;
    }
    template <class T, std::size_t N>
    void named(std::string_view key, T value, const std::array<Named<T>, N>& names) {
        at(key) = nameIn(value, names);
    }
    void textPair(std::string_view key, const std::string& first, const std::string& second) {
        at(key) = Json::array({first, second});
    }
    void choice(std::string_view key, const std::string& value, std::span<const std::string_view>) {
        text(key, value);
    }
    void optionalChoice(std::string_view key, const std::string& value,
                        std::span<const std::string_view> names) {
        choice(key, value, names);
    }
    template <class F>
    void object(std::string_view key, F&& describe) {
        Json& inner = at(key) = Json::object();
        objects_.push_back(&inner);
        describe();
        objects_.pop_back();
    }
    template <class F>
    void optionalObject(std::string_view key, F&& describe) {
        object(key, std::forward<F>(describe));
    }
    template <class T, class F>
    void list(std::string_view key, const std::vector<T>& items, std::size_t, F&& describe) {
        Json& array = at(key) = Json::array();
        for (const T& item : items) {
            objects_.push_back(&array.emplace_back(Json::object()));
            describe(item);
            objects_.pop_back();
        }
    }

  private:
    Json& at(std::string_view key) { return (*objects_.back())[std::string(key)]; }

    std::vector<Json*> objects_;
};

struct Refused : std::runtime_error {
    explicit Refused(const std::string& message, std::string fieldPath = {})
        : std::runtime_error(message), field(std::move(fieldPath)) {}
    std::string field;  // the field's path, "build.trials"; empty for the file as a whole
};

// Whether `text` is UTF-8, as every text a file holds must be. A file read
// is so already; a document edited in memory is checked before it is taken.
bool isUtf8(const std::string& text);

// The integer a JSON number holds, if it holds one a long long can.
std::optional<long long> integerIn(const Json& value);

template <class T>
std::string listed(const T& value) {
    if constexpr (std::is_same_v<T, double>) {
        return Json(value).dump();
    } else {
        return std::to_string(value);
    }
}

class Reader {
  public:
    Reader(const Json& root, std::string path) : objects_{{&root, std::move(path)}} {}

    void text(std::string_view key, std::string& value) {
        const Json& j = member(key);
        if (!j.is_string())
            refuse(key, "must be text");
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() > kLongestText) {
            refuse(key, "is longer than " + std::to_string(kLongestText) + " bytes");
        }
        if (!isUtf8(s)) {
            refuse(key, "is not UTF-8 text");
        }
        value = s;
    }
    void optionalText(std::string_view key, std::string& value) {
        const Json& object = *objects_.back().object;
        if (object.contains(std::string(key))) {
            text(key, value);
        }
    }
    void optionalRange(std::string_view key, PartRange& range) {
        const Json& object = *objects_.back().object;
        if (!object.contains(std::string(key))) {
            return;
        }
        const Json& j = member(key);
        const auto positive = [](const Json& n) {
            return n.is_number() && n.get<double>() > 0 && std::isfinite(n.get<double>());
        };
        if (!j.is_array() || j.size() != 2 || !positive(j[0]) || !positive(j[1]) ||
            j[0].get<double>() > j[1].get<double>()) {
            refuse(key, "must be a list of two numbers above 0, the least first");
        }
        range = {j[0].get<double>(), j[1].get<double>()};
    }
    void flag(std::string_view key, bool& value) {
        const Json& j = member(key);
        if (!j.is_boolean())
            refuse(key, "must be true or false");
        value = j.get<bool>();
    }
    template <class T>
    void whole(std::string_view key, T& value, T least, T most) {
        const std::optional<long long> n = integerIn(member(key));
        if (!n || *n < static_cast<long long>(least) || *n > static_cast<long long>(most)) {
            refuse(key, "must be a whole number from " + listed(least) + " to " + listed(most));
        }
        value = static_cast<T>(*n);
    }
    template <class T, std::size_t N>
    void oneOf(std::string_view key, T& value, const std::array<T, N>& values) {
        const Json& j = member(key);
        std::optional<T> read;
        if constexpr (std::is_integral_v<T>) {
            if (const std::optional<long long> n = integerIn(j))
                read = static_cast<T>(*n);
        } else if (j.is_number()) {
            read = j.get<T>();
        }
        if (!read || std::find(values.begin(), values.end(), *read) == values.end()) {
            std::string choices;
            for (const T& v : values)
                choices += (choices.empty() ? "" : ", ") + listed(v);
            refuse(key, "must be one of " + choices);
        }
        value = *read;
    }
    template <class T, std::size_t N>
    void named(std::string_view key, T& value, const std::array<Named<T>, N>& names) {
        const Json& j = member(key);
        const auto found = j.is_string()
                               ? std::find_if(names.begin(), names.end(),
                                              [&](const Named<T>& n) {
                                                  return n.name == j.get_ref<const std::string&>();
                                              })
                               : names.end();
        if (found == names.end()) {
            std::string choices;
            for (const Named<T>& n : names) {
                choices += (choices.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
            }
            refuse(key, "must be one of " + choices);
        }
        value = found->value;
    }
    void textPair(std::string_view key, std::string& first, std::string& second) {
        const Json& j = member(key);
        if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
            refuse(key, "must be a list of two texts");
        }
        for (const Json& text : j) {
            if (text.get_ref<const std::string&>().size() > kLongestText) {
                refuse(key, "holds a text longer than " + std::to_string(kLongestText) + " bytes");
            }
            if (!isUtf8(text.get_ref<const std::string&>())) {
                refuse(key, "holds a text that is not UTF-8");
            }
        }
        first = j[0].get<std::string>();
        second = j[1].get<std::string>();
    }
    // A text that names one of `names`.
    void choice(std::string_view key, std::string& value, std::span<const std::string_view> names) {
        std::string read;
        text(key, read);
        if (std::find(names.begin(), names.end(), read) == names.end()) {
            std::string choices;
            for (const std::string_view name : names) {
                choices += (choices.empty() ? "\"" : ", \"") + std::string(name) + "\"";
            }
            refuse(key, "must be one of " + choices);
        }
        value = std::move(read);
    }
    void optionalChoice(std::string_view key, std::string& value,
                        std::span<const std::string_view> names) {
        if (objects_.back().object->contains(std::string(key))) {
            choice(key, value, names);
        }
    }
    template <class F>
    void object(std::string_view key, F&& describe) {
        const Json& j = member(key);
        if (!j.is_object())
            refuse(key, "must be an object");
        objects_.push_back({&j, pathTo(key)});
        describe();
        objects_.pop_back();
    }
    // An object a file may lack (one saved before it was added), whose
    // fields then keep their defaults.
    template <class F>
    void optionalObject(std::string_view key, F&& describe) {
        if (objects_.back().object->contains(std::string(key))) {
            object(key, std::forward<F>(describe));
        }
    }
    // A list of objects, each read into an item of `items` by `describe`.
    template <class T, class F>
    void list(std::string_view key, std::vector<T>& items, std::size_t most, F&& describe) {
        const Json& j = member(key);
        if (!j.is_array())
            refuse(key, "must be a list");
        if (j.size() > most)
            refuse(key, "holds more than " + std::to_string(most) + " entries");
        items.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string path = pathTo(key) + "[" + std::to_string(i) + "]";
            if (!j[i].is_object())
                throw Refused("Its field " + path + " must be an object.");
            objects_.push_back({&j[i], path});
            describe(items[i]);
            objects_.pop_back();
        }
    }
    // Why the entry `describe` is reading is refused, naming it.
    [[noreturn]] void refuseHere(const std::string& why) const {
        throw Refused("Its field " + objects_.back().path + " " + why + ".", objects_.back().path);
    }

  private:
    struct Place {
        const Json* object;
        std::string path;
    };

    const Json& member(std::string_view key) const {
        const Json& object = *objects_.back().object;
        const auto found = object.find(std::string(key));
        if (found == object.end())
            refuse(key, "is missing");
        return *found;
    }
    std::string pathTo(std::string_view key) const {
        const std::string& path = objects_.back().path;
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    [[noreturn]] void refuse(std::string_view key, const std::string& why) const {
        const std::string path = pathTo(key);
        throw Refused("Its field " + path + " " + why + ".", path);
    }

    std::vector<Place> objects_;
};

// What a kind of file is called and how it identifies itself.
struct FileKind {
    std::string_view format;  // "tessaron-design"
    int version;              // the newest this program opens
    std::string_view noun;    // "design", in "It is not a Tessaron design."
    std::size_t largest;      // bytes; a larger file is not opened at all
};

// The root object of a file of `kind`, or Refused: not JSON, too large, too
// deep, not of its format, or of a newer version.
Json parsedFile(std::string_view bytes, const FileKind& kind);

// The root object a writer starts from: the format and version first.
Json rootOf(const FileKind& kind);

// The file's text: indented, each line ended, texts not valid UTF-8 saved
// with replacement characters rather than not at all.
std::string fileText(const Json& root);

}  // namespace tessaron::json_fields
