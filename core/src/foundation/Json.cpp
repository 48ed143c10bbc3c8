// Strict readers of the basic JSON types and the error texts of failed decodes.
#include "LorvaneCore/foundation/Json.h"

#include <algorithm>
#include <charconv>

namespace lorvane::json {

// Reads and writes JSON on top of nlohmann's library and reports failures as the decoding and
// encoding errors defined here. Reading goes from parse through find or requiredValue to the typed
// decoders, which refuse a value of the wrong type or range. Writing goes through one of two
// writers with the same calls: TextWriter appends text directly, while TreeWriter builds a Json
// value. Both keep a stack of open containers, so each begin needs its matching end, and an object
// member needs key before its value.
DecodingError::DecodingError(Case errorCase, std::string debugDescription, std::vector<std::string> codingPath)
    : case_(errorCase), debugDescription_(std::move(debugDescription)), codingPath_(std::move(codingPath)) {}

std::string DecodingError::codingPathText() const {
    std::string text;
    for (const auto& component : codingPath_) {
        if (!text.empty()) text += '.';
        text += component;
    }
    return text;
}

// Missing keys and null values share one text, and wrong types and corrupt data share the other.
// The exact reason stays in the debug description and the coding path.
std::string DecodingError::description() const {
    switch (case_) {
    case Case::keyNotFound:
    case Case::valueNotFound:
        return "The data couldn’t be read because it is missing.";
    case Case::typeMismatch:
    case Case::dataCorrupted:
        break;
    }
    return "The data couldn’t be read because it isn’t in the correct format.";
}

int DecodingError::code() const {
    constexpr int valueNotFoundCode = 4865;
    constexpr int readCorruptCode = 4864;
    return case_ == Case::keyNotFound || case_ == Case::valueNotFound ? valueNotFoundCode : readCorruptCode;
}

// Components are added while the exception travels outward, so each goes to the front: adding "b"
// and then "a" gives "a.b".
void DecodingError::prependPath(std::string component) {
    codingPath_.insert(codingPath_.begin(), std::move(component));
}

EncodingError::EncodingError(std::string debugDescription) : debugDescription_(std::move(debugDescription)) {}

std::string EncodingError::description() const {
    return "The data couldn’t be written because it isn’t in the correct format.";
}

Json parse(std::string_view text) {
    try {
        // The whole text must be one value; anything but whitespace after it makes the parse fail
        // too.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        // Besides syntax errors this catches numbers too large for a double ("1e400").
        throw DecodingError(DecodingError::Case::dataCorrupted, "The given data was not valid JSON.");
    }
}

std::string dump(const Json& value) {
    // Invalid UTF-8 in a stored text must not make the whole file unwritable.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Text that needs escaping or checking as UTF-8 goes through nlohmann's own serializer, so it
// comes out exactly as dump writes it (invalid UTF-8 replaced the same way).
class TextWriter::Escaper {
public:
    // The adapter refers to the given string and appends to it, so that string must outlive the
    // Escaper.
    explicit Escaper(std::string& out)
        : serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                      Json::error_handler_t::replace) {}

    // Writes the quoted string.
    void quote(std::string_view text) { serializer_.dump(Json(std::string(text)), false, false, 0); }

private:
    nlohmann::detail::serializer<Json> serializer_;
};

TextWriter::TextWriter(std::string& out) : out_(out) {}

// Defined here, where Escaper is a complete type, because its owning pointer needs the full type
// to delete it.
TextWriter::~TextWriter() = default;

// Writes the comma a new value needs. open_ has one flag per open container, telling whether it
// already holds something: in [1,2] the 1 finds false and sets it, and the 2 finds true and gets a
// comma. After a key nothing is due, since key has already written the separator.
void TextWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    if (open_.back()) out_ += ',';
    open_.back() = true;
}

void TextWriter::quoted(std::string_view value) {
    // Bytes of 0x80 and above fail this test whether char is signed or not: they are negative in
    // one case and above 0x7F in the other. Non-ASCII text therefore takes the escaping path.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        out_ += '"';
        out_ += value;
        out_ += '"';
    } else {
        // Created at the first string that needs it and then reused, so a writer of plain strings
        // does not build a serializer.
        if (!escaper_) escaper_ = std::make_unique<Escaper>(out_);
        escaper_->quote(value);
    }
}

void TextWriter::beginObject() {
    beforeValue();
    out_ += '{';
    open_.push_back(false);
}

void TextWriter::endObject() {
    // The parent's flag was already set when this container began, so the next sibling gets its
    // comma.
    open_.pop_back();
    out_ += '}';
}

void TextWriter::beginArray() {
    beforeValue();
    out_ += '[';
    open_.push_back(false);
}

void TextWriter::endArray() {
    open_.pop_back();
    out_ += ']';
}

// Needs an open object, as it reads the innermost flag. It writes the comma on behalf of the whole
// member, and afterKey_ keeps beforeValue from adding another before the value.
void TextWriter::key(std::string_view key) {
    if (open_.back()) out_ += ',';
    open_.back() = true;
    quoted(key);
    out_ += ':';
    afterKey_ = true;
}

void TextWriter::string(std::string_view value) {
    beforeValue();
    quoted(value);
}

void TextWriter::boolean(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
}

void TextWriter::integer(std::int64_t value) {
    beforeValue();
    // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so the
    // conversion cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
}

void TextWriter::unsignedInteger(std::uint64_t value) {
    beforeValue();
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
}

void TextWriter::floating(double value) {
    beforeValue();
    // The shortest form that reads back the same, as nlohmann's serializer writes doubles.
    char buffer[64];
    // Works for finite values only; encodeDouble turns away NaN and infinity before it calls this
    // writer.
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void TextWriter::null() {
    beforeValue();
    out_ += "null";
}

void TextWriter::tree(Json value) {
    beforeValue();
    out_ += dump(value);
}

// The text goes in as it stands, without being parsed, so the caller must pass one complete JSON
// value.
void TextWriter::text(std::string_view jsonText) {
    beforeValue();
    out_ += jsonText;
}

// Stores a value in the innermost open container, or as the root when none is open, and returns a
// reference to where it landed. The pointers in open_ stay valid because values are added only to
// the innermost container, so the storage that holds its ancestors does not move meanwhile.
Json& TreeWriter::place(Json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
        container.push_back(std::move(value));
        return container.back();
    }
    // A repeated key replaces the earlier value here, whereas TextWriter would write both members.
    Json& member = container[key_];
    member = std::move(value);
    return member;
}

// The new object is placed in its parent first and its address pushed afterwards, so later members
// are built in place and need no copying at the end.
void TreeWriter::beginObject() { open_.push_back(&place(Json::object())); }

void TreeWriter::endObject() { open_.pop_back(); }

void TreeWriter::beginArray() { open_.push_back(&place(Json::array())); }

void TreeWriter::endArray() { open_.pop_back(); }

// The key is kept until the next call replaces it, so it must be set anew before each member.
void TreeWriter::key(std::string_view key) { key_.assign(key); }

void TreeWriter::string(std::string_view value) { place(Json(std::string(value))); }

void TreeWriter::boolean(bool value) { place(Json(value)); }

void TreeWriter::integer(std::int64_t value) { place(Json(value)); }

void TreeWriter::unsignedInteger(std::uint64_t value) { place(Json(value)); }

void TreeWriter::floating(double value) { place(Json(value)); }

void TreeWriter::null() { place(Json(nullptr)); }

void TreeWriter::tree(Json value) { place(std::move(value)); }

// Unlike TextWriter, this parses the text, so malformed JSON throws a DecodingError here.
void TreeWriter::text(std::string_view jsonText) { place(parse(jsonText)); }

std::string_view describeType(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "a dictionary";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
    }
    return "data";
}

void throwTypeMismatch(std::string_view expected, const Json& found) {
    throw DecodingError(DecodingError::Case::typeMismatch,
                        "Expected to decode " + std::string(expected) + " but found " +
                            std::string(describeType(found)) + " instead.");
}

void expectObject(const Json& value) {
    if (!value.is_object()) throwTypeMismatch("Dictionary<String, Any>", value);
}

// A null pointer means the key is absent. A key that holds JSON null gives a pointer to that null,
// so callers can tell the two apart. The pointer refers into object and lasts no longer than it
// does.
const Json* find(const Json& object, std::string_view key) {
    expectObject(object);
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// Absent keys and null values throw different cases, both with the key as the start of the coding
// path. The result refers into object and is not a copy.
const Json& requiredValue(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) {
        throw DecodingError(DecodingError::Case::keyNotFound,
                            "No value associated with key \"" + std::string(key) + "\".",
                            {std::string(key)});
    }
    if (value->is_null()) {
        throw DecodingError(DecodingError::Case::valueNotFound,
                            "Expected a value for key \"" + std::string(key) + "\" but found null instead.",
                            {std::string(key)});
    }
    return *value;
}

CaseObject singleCase(const Json& object, std::span<const std::string_view> caseKeys) {
    expectObject(object);
    const Json* payload = nullptr;
    std::string_view foundKey;
    int found = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        for (const auto caseKey : caseKeys) {
            if (it.key() == caseKey) {
                ++found;
                // This views the caller's key text, not the JSON's, so that text must live as long
                // as the view is used.
                foundKey = caseKey;
                payload = &it.value();
            }
        }
    }
    // Keys outside caseKeys are not counted: with "a" and "b" as cases, {"a":{},"x":1} selects
    // "a", while {"x":1} and {"a":{},"b":{}} both fail.
    if (found != 1) {
        throw DecodingError(DecodingError::Case::typeMismatch, "Invalid number of keys found, expected one.");
    }
    if (!payload->is_object()) {
        DecodingError error(DecodingError::Case::typeMismatch, "Expected to decode Dictionary<String, Any> but found " +
                                                                  std::string(describeType(*payload)) + " instead.");
        // The fault lies in the payload, so the case key goes into the path; the count error above
        // concerns the object itself and adds none.
        error.prependPath(std::string(foundKey));
        throw error;
    }
    return CaseObject{foundKey, *payload};
}

// Writes the one-key form that singleCase reads; the payload must be an object to be accepted
// there.
Json caseObject(std::string_view key, Json payload) {
    Json object = Json::object();
    object[std::string(key)] = std::move(payload);
    return object;
}

bool Coding<bool>::decode(const Json& value) {
    if (!value.is_boolean()) throwTypeMismatch("Bool", value);
    return value.get<bool>();
}

std::string Coding<std::string>::decode(const Json& value) {
    if (!value.is_string()) throwTypeMismatch("String", value);
    return value.get<std::string>();
}

namespace {

[[noreturn]] void throwNumberDoesNotFit(const Json& value, std::string_view typeName) {
    throw DecodingError(DecodingError::Case::dataCorrupted,
                        "Parsed JSON number <" + value.dump() + "> does not fit in " + std::string(typeName) + ".");
}

}  // namespace

std::int64_t decodeSignedInteger(const Json& value, std::int64_t min, std::int64_t max, std::string_view typeName) {
    // nlohmann also answers true to is_number_integer for unsigned values, so the second test is
    // what leaves just the negative ones from parsed text.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<std::int64_t>();
        if (number >= min && number <= max) return number;
    } else if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The comparison is made unsigned, so a number above the signed range is refused before
        // the cast. This needs a max that is not negative.
        if (number <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // A whole value written with a fraction part ("3.0") reads as the integer it names.
        if (std::trunc(number) == number && number >= static_cast<double>(min) &&
            number < -static_cast<double>(min)) {
            // The range test above keeps this cast defined. It takes its upper bound from -min
            // because the largest 64-bit integer has no exact double and would round up to 2^63,
            // while -min is exact. This relies on min being -max - 1, as in the signed integer
            // types.
            const auto whole = static_cast<std::int64_t>(number);
            if (whole <= max) return whole;
        }
    } else {
        throwTypeMismatch(typeName, value);
    }
    // Numbers that no branch returned end here, such as 300 for a maximum of 127, or 2.5.
    throwNumberDoesNotFit(value, typeName);
}

std::uint64_t decodeUnsignedInteger(const Json& value, std::uint64_t max, std::string_view typeName) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= max) return number;
    } else if (value.is_number_integer()) {
        // A negative integer: nlohmann keeps non-negative integers as unsigned.
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // The upper bound is 2^64, which a double holds exactly; keeping below it makes the cast
        // defined, and the check against max then narrows the range.
        if (std::trunc(number) == number && number >= 0 && number < 18446744073709551616.0) {
            const auto whole = static_cast<std::uint64_t>(number);
            if (whole <= max) return whole;
        }
    } else {
        throwTypeMismatch(typeName, value);
    }
    throwNumberDoesNotFit(value, typeName);
}

// Integers are accepted as well; those beyond 2^53 may be rounded to the nearest double.
double decodeDouble(const Json& value) {
    if (!value.is_number()) throwTypeMismatch("Double", value);
    return value.get<double>();
}

void encodeDouble(Writer& out, double value) {
    // JSON has no form for NaN or infinity, so these throw before anything is written. Negative
    // infinity gets the same text as positive.
    if (!std::isfinite(value)) {
        throw EncodingError("Unable to encode " + std::string(std::isnan(value) ? "Double.nan" : "Double.infinity") +
                            " directly in JSON.");
    }
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // Whole values are written as integers, so 3.0 becomes 3 while 3.5 stays a fraction. The limit
    // is excluded because 2^63 does not fit in a signed 64-bit integer; larger values keep the
    // floating form.
    if (std::trunc(value) == value && value > -limit && value < limit) {
        out.integer(static_cast<std::int64_t>(value));
    } else {
        out.floating(value);
    }
}

void throwUnknownRawValue(std::string_view typeName, const std::string& text) {
    throw DecodingError(DecodingError::Case::dataCorrupted,
                        "Cannot initialize " + std::string(typeName) + " from invalid String value " + text);
}

UUID Coding<UUID>::decode(const Json& value) {
    // A value that is not a string fails here with a type mismatch, while a string that is no UUID
    // is reported below as corrupt data.
    const auto text = Coding<std::string>::decode(value);
    if (auto uuid = UUID::parse(text)) return *uuid;
    throw DecodingError(DecodingError::Case::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace lorvane::json
