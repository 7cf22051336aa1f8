#pragma once
// The one JSON entry point for level files, stored records, the level map table and the editor's
// and localisation tables. Output is compact, members in declaration order, absent values as
// null; on reading, unknown members are ignored and missing ones keep the record's defaults.
// Enumerations are integers, or member names when `stringEnum` is set.
//
// Records declare their members once with TARVEX_JSON_RECORD(Type, field, ...) and enumerations
// their member names with TARVEX_JSON_ENUM(Enum, {Enum::A, "A"}, ...), both in the namespace of
// the type. Maps keyed by an int, a named enumeration or Point2 are JSON objects whose member
// names are the keys' text forms; std::optional is null when empty.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex {

class DataSerialize {
 public:
  using Json = nlohmann::ordered_json;

  // Records, numbers, enumerations, lists and optionals are written straight to the text, the
  // very text a Json tree would dump, without building the tree: a level has a few hundred
  // values. Anything else goes through a Json value.
  template <typename T>
  static std::string Serialize(const T& obj, bool stringEnum = false);

  // Throws nlohmann::json::exception (or std::invalid_argument for a bad key text) on bad input.
  template <typename T>
  static T Deserialize(const std::string& value, bool stringEnum = false) {
    EnumMode mode(stringEnum);
    const Json j = Json::parse(value);
    CheckNumbers<T>(j);
    return j.get<T>();
  }

  // Whether the conversion running on this thread writes and accepts enumeration names.
  static bool StringEnums();

 private:
  template <typename T>
  static void CheckNumbers(const Json& j);

  class EnumMode {
   public:
    explicit EnumMode(bool stringEnum);
    ~EnumMode();
    EnumMode(const EnumMode&) = delete;
    EnumMode& operator=(const EnumMode&) = delete;

   private:
    bool previous_;
  };
};

namespace json_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename J>
[[noreturn]] void TypeError(const std::string& what, const J& j) {
  throw nlohmann::detail::type_error::create(302, what, &j);
}

template <typename J, typename T>
void WriteField(J& j, const char* name, const T& value) {
  j[name] = value;
}

template <typename T>
struct IsList : std::false_type {};
template <typename T, typename A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// Whether the number converts to T without undefined behaviour. Each kind of JSON number is
// compared in its own type: mixing them in one expression would turn -1 into 2^64 - 1.
template <typename T, typename J>
bool NumberFits(const J& j) {
  if (j.is_number_float()) {
    const double v = j.template get<double>();
    if (!std::isfinite(v)) return false;
    if constexpr (std::is_floating_point_v<T>) {
      return std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
      // A float converts by dropping its fraction; the bounds are powers of two, exact in a double.
      const double whole = std::trunc(v);
      const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
      return whole < end && whole >= (std::is_signed_v<T> ? -end : 0.0);
    }
  }
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) return std::in_range<T>(j.template get<std::uint64_t>());
    if (j.is_number_integer()) return std::in_range<T>(j.template get<std::int64_t>());
  }
  return true;
}

// A number its field cannot hold is a type error, in lists and maps too: converting it would be
// undefined, not a value. Records check their own members as they are read.
template <typename T, typename J>
void CheckFits(const J& j) {
  if constexpr (std::is_same_v<T, bool>) {
    return;
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (j.is_number() && !NumberFits<T>(j)) TypeError("number out of range: " + j.dump(), j);
  } else if constexpr (IsOptional<T>::value) {
    CheckFits<typename T::value_type>(j);
  } else if constexpr (IsList<T>::value) {
    if (j.is_array()) {
      for (const auto& element : j) CheckFits<typename T::value_type>(element);
    }
  } else if constexpr (IsMap<T>::value) {
    if (j.is_object()) {
      for (const auto& element : j) CheckFits<typename T::mapped_type>(element);
    }
  }
}

// A missing member keeps the default; so does a null one, unless the member may be absent.
// A type error names the member it was found in ("at maps.paths: ...").
template <typename J, typename T>
void ReadField(const J& j, const char* name, T& value) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if (it->is_null() && !IsOptional<T>::value) return;
  try {
    CheckFits<T>(*it);
    it->get_to(value);
  } catch (const nlohmann::detail::type_error& e) {
    std::string what = e.what();
    const auto close = what.find("] ");
    std::string text = close == std::string::npos ? what : what.substr(close + 2);
    text = text.starts_with("at ") ? "at " + std::string(name) + "." + text.substr(3)
                                   : "at " + std::string(name) + ": " + text;
    throw nlohmann::detail::type_error::create(e.id, text, static_cast<const J*>(nullptr));
  }
}

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  TarvexEnumNames(e);
};

template <NamedEnum E>
std::optional<std::string_view> NameOf(E e) {
  for (const auto& [value, name] : TarvexEnumNames(e)) {
    if (value == e) return name;
  }
  return std::nullopt;
}

template <NamedEnum E>
std::optional<E> ParseName(std::string_view text) {
  for (const auto& [value, name] : TarvexEnumNames(E{})) {
    if (name == text) return value;
  }
  return std::nullopt;
}

inline std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

template <typename J, NamedEnum E>
void WriteEnum(J& j, E e) {
  if (DataSerialize::StringEnums()) {
    if (auto name = NameOf(e)) {
      j = std::string(*name);
      return;
    }
  }
  j = static_cast<std::underlying_type_t<E>>(e);
}

template <typename J, NamedEnum E>
void ReadEnum(const J& j, E& e) {
  // Only a member's number is read: anything else would index past the members' tables.
  if (j.is_number_integer()) {
    const auto number = j.template get<std::underlying_type_t<E>>();
    for (const auto& [value, name] : TarvexEnumNames(E{})) {
      if (static_cast<std::underlying_type_t<E>>(value) == number) {
        e = value;
        return;
      }
    }
  }
  if (j.is_string() && DataSerialize::StringEnums()) {
    if (auto value = ParseName<E>(j.template get<std::string>())) {
      e = *value;
      return;
    }
  }
  TypeError("not a member of the enumeration: " + j.dump(), j);
}

// Map keys: ints in decimal, enumerations by member name (integer text also read), and any
// type that provides TarvexKeyText / TarvexKeyFromText (Point2).
template <typename K>
concept TextKey = std::is_same_v<K, int> || NamedEnum<K> ||
    requires(const K& k, const std::string& s) {
  { TarvexKeyText(k) } -> std::convertible_to<std::string>;
  { TarvexKeyFromText(s, static_cast<K*>(nullptr)) } -> std::same_as<K>;
};

template <TextKey K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, int>) {
    return std::to_string(key);
  } else if constexpr (NamedEnum<K>) {
    if (auto name = NameOf(key)) return std::string(*name);
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  } else {
    return TarvexKeyText(key);
  }
}

template <TextKey K>
K KeyFromText(const std::string& text) {
  if constexpr (std::is_same_v<K, int>) {
    if (auto value = ParseInt(text)) return *value;
    throw std::invalid_argument("not an integer key: " + text);
  } else if constexpr (NamedEnum<K>) {
    if (auto value = ParseName<K>(text)) return *value;
    if (auto number = ParseInt(text)) {
      for (const auto& [value, name] : TarvexEnumNames(K{})) {
        if (static_cast<int>(value) == *number) return value;
      }
    }
    throw std::invalid_argument("not a member of the enumeration: " + text);
  } else {
    return TarvexKeyFromText(text, static_cast<K*>(nullptr));
  }
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {};

template <typename T>
concept DirectRecord = requires(std::string& out, const T& v) { TarvexWriteJson(out, v); };

inline void DumpThroughJson(std::string& out, const DataSerialize::Json& j) {
  // Text that is not valid UTF-8 is written with replacement characters rather than failing.
  out += j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

template <typename T>
void WriteJson(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
    char buffer[24];
    const auto end =
        std::is_signed_v<T>
            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(value)).ptr;
    out.append(buffer, end);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    // The Json tree keeps every number as a double and writes it with this very routine.
    const double x = value;
    if (!std::isfinite(x)) {
      out += "null";
      return;
    }
    char buffer[64];
    out.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, x));
  } else if constexpr (NamedEnum<T>) {
    if (DataSerialize::StringEnums() && NameOf(value)) {
      DumpThroughJson(out, DataSerialize::Json(value));
    } else {
      WriteJson(out, static_cast<std::underlying_type_t<T>>(value));
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      WriteJson(out, *value);
    } else {
      out += "null";
    }
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      WriteJson(out, value[i]);
    }
    out += ']';
  } else if constexpr (DirectRecord<T>) {
    TarvexWriteJson(out, value);
  } else {
    DumpThroughJson(out, DataSerialize::Json(value));
  }
}

// Member names are identifiers, so they need no escaping.
template <typename T>
void WriteMember(std::string& out, const char* name, const T& value) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
  WriteJson(out, value);
}

}  // namespace json_detail

template <typename T>
void DataSerialize::CheckNumbers(const Json& j) {
  json_detail::CheckFits<T>(j);
}

template <typename T>
std::string DataSerialize::Serialize(const T& obj, bool stringEnum) {
  EnumMode mode(stringEnum);
  std::string out;
  json_detail::WriteJson(out, obj);
  return out;
}

}  // namespace tarvex

namespace nlohmann {

template <typename T>
struct adl_serializer<std::optional<T>> {
  template <typename J>
  static void to_json(J& j, const std::optional<T>& value) {
    if (value) {
      j = *value;
    } else {
      j = nullptr;
    }
  }
  template <typename J>
  static void from_json(const J& j, std::optional<T>& value) {
    if (j.is_null()) {
      value.reset();
    } else {
      value = j.template get<T>();
    }
  }
};

template <typename K, typename V, typename C, typename A>
struct adl_serializer<std::map<K, V, C, A>,
                      std::enable_if_t<tarvex::json_detail::TextKey<K> &&
                                       !std::is_constructible_v<std::string, const K&>>> {
  template <typename J>
  static void to_json(J& j, const std::map<K, V, C, A>& map) {
    j = J::object();
    for (const auto& [key, value] : map) j[tarvex::json_detail::KeyText(key)] = value;
  }
  template <typename J>
  static void from_json(const J& j, std::map<K, V, C, A>& map) {
    if (!j.is_object()) tarvex::json_detail::TypeError("type must be object", j);
    map.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      map.emplace(tarvex::json_detail::KeyFromText<K>(it.key()), it.value().template get<V>());
    }
  }
};

}  // namespace nlohmann

#define TARVEX_JSON_WRITE_FIELD(field) \
  ::tarvex::json_detail::WriteField(tarvex_j, #field, tarvex_v.field);
#define TARVEX_JSON_WRITE_MEMBER(field) \
  ::tarvex::json_detail::WriteMember(tarvex_out, #field, tarvex_v.field);
#define TARVEX_JSON_READ_FIELD(field) \
  ::tarvex::json_detail::ReadField(tarvex_j, #field, tarvex_v.field);

#define TARVEX_JSON_RECORD(Type, ...)                                                             \
  template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>   \
  void to_json(J& tarvex_j, const Type& tarvex_v) {                                               \
    tarvex_j = J::object();                                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARVEX_JSON_WRITE_FIELD, __VA_ARGS__))               \
  }                                                                                               \
  template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>   \
  void from_json(const J& tarvex_j, Type& tarvex_v) {                                             \
    if (!tarvex_j.is_object()) ::tarvex::json_detail::TypeError("type must be object", tarvex_j); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARVEX_JSON_READ_FIELD, __VA_ARGS__))                \
  }                                                                                               \
  template <typename Out, std::enable_if_t<std::is_same_v<Out, std::string>, int> = 0>            \
  void TarvexWriteJson(Out& tarvex_out, const Type& tarvex_v) {                                   \
    tarvex_out += '{';                                                                            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARVEX_JSON_WRITE_MEMBER, __VA_ARGS__))              \
    tarvex_out += '}';                                                                            \
  }

#define TARVEX_JSON_ENUM(Enum, ...)                                                             \
  inline std::span<const std::pair<Enum, std::string_view>> TarvexEnumNames(Enum) {             \
    static const std::pair<Enum, std::string_view> names[] = {__VA_ARGS__};                     \
    return names;                                                                               \
  }                                                                                             \
  template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0> \
  void to_json(J& j, Enum e) {                                                                  \
    ::tarvex::json_detail::WriteEnum(j, e);                                                     \
  }                                                                                             \
  template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0> \
  void from_json(const J& j, Enum& e) {                                                         \
    ::tarvex::json_detail::ReadEnum(j, e);                                                      \
  }
