// A parsed JSON document read straight from the parser's tape, the library's documented in-memory
// form of a document (one 64-bit word per value: its kind in the top byte; strings as offsets
// into a buffer of length-prefixed texts; containers holding the index past their end), in place
// of the library's element API. The answers are the element API's, kind for kind and error for
// error; what differs is that every step is inline. Reading the project's dialogue files is most
// of a load, and the element API's out-of-line calls for each key and value cost about as much as
// the parse itself. Only the project reader uses it; its tests hold it to the element API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <simdjson.h>

// The tape's layout has been the same since the library's first stable release.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR >= 1 && simdjson::SIMDJSON_VERSION_MAJOR <= 3,
              "check JsonTape.h against this simdjson version's tape format");

namespace KX::Loquent::JsonTape {

enum class Kind : char {
    Null = 'n',
    True = 't',
    False = 'f',
    String = '"',
    Int64 = 'l',
    Uint64 = 'u',
    Double = 'd',
    Array = '[',
    Object = '{',
};

class Value {
  public:
    Value(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t at)
        : tape_(tape), strings_(strings), at_(at) {}

    Kind kind() const { return static_cast<Kind>(tape_[at_] >> 56); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsObject() const { return kind() == Kind::Object; }

    simdjson::error_code GetString(std::string_view& out) const {
        if (kind() != Kind::String) return simdjson::INCORRECT_TYPE;
        out = StringAt(at_);
        return simdjson::SUCCESS;
    }
    simdjson::error_code GetInt64(std::int64_t& out) const {
        switch (kind()) {
        case Kind::Int64:
            out = Next<std::int64_t>();
            return simdjson::SUCCESS;
        case Kind::Uint64: {
            const auto u = Next<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return simdjson::NUMBER_OUT_OF_RANGE;
            out = static_cast<std::int64_t>(u);
            return simdjson::SUCCESS;
        }
        default:
            return simdjson::INCORRECT_TYPE;
        }
    }
    simdjson::error_code GetDouble(double& out) const {
        switch (kind()) {
        case Kind::Double:
            out = Next<double>();
            return simdjson::SUCCESS;
        case Kind::Uint64:
            out = static_cast<double>(Next<std::uint64_t>());
            return simdjson::SUCCESS;
        case Kind::Int64:
            out = static_cast<double>(Next<std::int64_t>());
            return simdjson::SUCCESS;
        default:
            return simdjson::INCORRECT_TYPE;
        }
    }
    simdjson::error_code GetBool(bool& out) const {
        if (kind() == Kind::True) return out = true, simdjson::SUCCESS;
        if (kind() == Kind::False) return out = false, simdjson::SUCCESS;
        return simdjson::INCORRECT_TYPE;
    }

    // The fields of an object, in file order, each as (key, value); stops at the first false.
    template <class F> bool ForEachField(F&& perField) const {
        const std::size_t close = Container() - 1;
        for (std::size_t k = at_ + 1; k < close;) {
            Value value(tape_, strings_, k + 1);
            if (!perField(StringAt(k), value)) return false;
            k = value.After();
        }
        return true;
    }
    // The elements of an array, in order; stops at the first false.
    template <class F> bool ForEachElement(F&& perElement) const {
        const std::size_t close = Container() - 1;
        for (std::size_t k = at_ + 1; k < close;) {
            Value value(tape_, strings_, k);
            if (!perElement(value)) return false;
            k = value.After();
        }
        return true;
    }

  private:
    // The index just past this value.
    std::size_t After() const {
        switch (kind()) {
        case Kind::Array:
        case Kind::Object:
            return Container();
        case Kind::Int64:
        case Kind::Uint64:
        case Kind::Double:
            return at_ + 2;
        default:
            return at_ + 1;
        }
    }
    // A container's word holds the index past its closing word in its low 32 bits.
    std::size_t Container() const { return static_cast<std::uint32_t>(tape_[at_]); }
    std::string_view StringAt(std::size_t k) const {
        const std::uint8_t* s = strings_ + (tape_[k] & simdjson::internal::JSON_VALUE_MASK);
        std::uint32_t length;
        std::memcpy(&length, s, sizeof length);
        return {reinterpret_cast<const char*>(s + sizeof length), length};
    }
    template <class T> T Next() const {
        T value;
        std::memcpy(&value, &tape_[at_ + 1], sizeof value);
        return value;
    }

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t at_;
};

// The root value of the document the parser holds after a successful parse.
inline Value Root(const simdjson::dom::document& doc) {
    return Value(doc.tape.get(), doc.string_buf.get(), 1);
}

} // namespace KX::Loquent::JsonTape
