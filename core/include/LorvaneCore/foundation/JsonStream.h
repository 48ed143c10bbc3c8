// Reading a large JSON value without its whole tree: the elements of chosen arrays are decoded
// one by one while the text is parsed, and only the rest of the document is kept as a tree.
//
// A large value's coding reads its members through Members, whether they come from a whole tree
// (json::decode) or from a StreamedDocument (json::decodeText), so both go one way and fail the
// same way: a syntax error anywhere wins over every decoding error, and among decoding errors the
// first one in field order, then in element order, is the one reported, as if the whole tree had
// been read first.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::json {

// The elements of one streamed array as they are decoded, or the first element that failed.
class ElementStream {
public:
    explicit ElementStream(std::vector<std::string> path) : path_(std::move(path)) {}
    virtual ~ElementStream() = default;

    // The keys from the document's root to the array.
    const std::vector<std::string>& path() const { return path_; }

    // The key of the array was met again (the last one counts): forget what came before.
    void restart();
    // The array begins under the path; its elements follow.
    void begin() { present_ = true; }
    // Room for the elements counted in the text before the parse, so that a large list is not
    // copied while it grows. `textBytes` is the array's text, which bounds the room given.
    virtual void reserve(std::size_t count, std::size_t textBytes) = 0;
    // Once an element has failed, the rest are only parsed, never built.
    bool wantsElements() const { return !error_; }
    void add(const Json& element);

    // Whether the value now under the path is this streamed array.
    bool present() const { return present_; }

protected:
    virtual void decodeElement(const Json& element) = 0;
    virtual void clear() = 0;
    // Fails with the first element's error, its path starting at "Index n".
    void rethrowError() const;

private:
    std::vector<std::string> path_;
    bool present_ = false;
    std::size_t count_ = 0;
    std::optional<DecodingError> error_;
};

template <class T>
class ArrayStream final : public ElementStream {
public:
    using ElementStream::ElementStream;

    void reserve(std::size_t count, std::size_t textBytes) override {
        values_.reserve(std::min(count, 2 * textBytes / sizeof(T) + 1));
    }

    std::vector<T> take() {
        rethrowError();
        // Growing by doubling leaves up to half the room unused; a large value is kept for long.
        if (values_.capacity() - values_.size() > values_.size() / 8) values_.shrink_to_fit();
        return std::move(values_);
    }

private:
    void decodeElement(const Json& element) override { values_.push_back(json::decode<T>(element)); }
    // Keeps the room reserved before the parse: the first key of the array restarts it too.
    void clear() override { values_.clear(); }

    std::vector<T> values_;
};

// One JSON text parsed with the elements of the declared arrays decoded as they are read.
class StreamedDocument {
public:
    StreamedDocument();
    ~StreamedDocument();
    StreamedDocument(const StreamedDocument&) = delete;
    StreamedDocument& operator=(const StreamedDocument&) = delete;

    // Declares, before parse, an array of T elements under the keys of `path` from the root.
    template <class T>
    void streamArray(std::vector<std::string> path) {
        streams_.push_back(std::make_unique<ArrayStream<T>>(std::move(path)));
    }

    // Text that is not JSON fails as dataCorrupted, whatever the elements read before it.
    void parse(std::string_view text);

    // The document without the streamed arrays' elements (each such array is left empty).
    const Json& tree() const { return tree_; }

    // The stream that holds the array now under `path`, or null.
    ElementStream* presentStream(const std::vector<std::string>& path) const;

private:
    class Handler;

    std::vector<std::unique_ptr<ElementStream>> streams_;
    Json tree_;
};

// The members of one object of a value being decoded.
class Members {
public:
    // Every member is in the tree.
    explicit Members(const Json& object) : object_(object) {}
    // The root of a parsed streamed document.
    explicit Members(const StreamedDocument& document);

    // The object as parsed, without the lists read element by element.
    const Json& tree() const { return object_; }

    // The object under `key` (checked by whoever reads it); a missing or null key fails as
    // json::required does.
    Members member(std::string_view key) const;

    // A required array: missing, null or not an array fails as json::required does.
    template <class T>
    std::vector<T> requiredArray(std::string_view key) const {
        const Json& value = requiredValue(object_, key);
        return decodeMemberWith(key, [&] { return array<T>(key, value); });
    }

    // An array whose missing or null key reads as the empty list.
    template <class T>
    std::vector<T> optionalArray(std::string_view key) const {
        const Json* value = find(object_, key);
        if (value == nullptr || value->is_null()) return {};
        return decodeMemberWith(key, [&] { return array<T>(key, *value); });
    }

private:
    template <class T>
    std::vector<T> array(std::string_view key, const Json& value) const {
        if (document_ != nullptr) {
            auto path = path_;
            path.emplace_back(key);
            if (auto* stream = dynamic_cast<ArrayStream<T>*>(document_->presentStream(path))) return stream->take();
        }
        return json::decode<std::vector<T>>(value);
    }

    const Json& object_;
    const StreamedDocument* document_ = nullptr;
    std::vector<std::string> path_;
};

}  // namespace lorvane::json
