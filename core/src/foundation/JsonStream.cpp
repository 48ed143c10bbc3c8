// The parse of a streamed document: nlohmann's SAX events build the tree of the document's rest
// and, one element at a time, the tree of each element of a streamed array.
#include "LorvaneCore/foundation/JsonStream.h"

#include <algorithm>

namespace lorvane::json {

// Parses a document in two passes over its text. ElementCounter first scans the brackets and
// strings to tell each stream how many elements to make room for; then Handler receives the SAX
// events and sends each to one of two builders. Outside a streamed array they build the document's
// tree; inside one they build a single element, which is handed to its ElementStream and dropped
// before the next begins. A stream is found by its path of object keys from the root, and Members
// carries the same kind of path so that a reader of the tree can find the stream again.
void ElementStream::restart() {
    present_ = false;
    count_ = 0;
    error_.reset();
    clear();
}

void ElementStream::add(const Json& element) {
    try {
        // A decoding failure must not leave through the SAX parser, so it is kept with the
        // element's index in front of its path and thrown later by rethrowError.
        decodeElement(element);
    } catch (DecodingError& error) {
        error.prependPath("Index " + std::to_string(count_));
        error_ = std::move(error);
    }
    ++count_;
}

void ElementStream::rethrowError() const {
    if (error_) throw *error_;
}

// For {"items":[1,{"x":2}]} with a stream at "items", the array sets `stream_`; 1 is a whole
// element at depth 0; the inner object raises the depth to 1, and its end brings it back to 0 and
// finishes the second element; the last bracket, at depth 0, clears `stream_`.
class StreamedDocument::Handler {
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
    using string_t = Json::string_t;

    explicit Handler(StreamedDocument& document)
        : document_(document), treeBuilder_(document.tree_), elementBuilder_(element_) {}

    bool null() { return scalar([](Builder& builder) { return builder.null(); }); }
    bool boolean(bool value) { return scalar([&](Builder& builder) { return builder.boolean(value); }); }
    bool number_integer(Json::number_integer_t value) {
        return scalar([&](Builder& builder) { return builder.number_integer(value); });
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return scalar([&](Builder& builder) { return builder.number_unsigned(value); });
    }
    bool number_float(Json::number_float_t value, const string_t& text) {
        return scalar([&](Builder& builder) { return builder.number_float(value, text); });
    }
    bool string(string_t& value) { return scalar([&](Builder& builder) { return builder.string(value); }); }
    bool binary(Json::binary_t& value) { return scalar([&](Builder& builder) { return builder.binary(value); }); }

    bool start_object(std::size_t size) {
        if (stream_ != nullptr) return openInElement([&](Builder& builder) { return builder.start_object(size); });
        // Frames follow only the containers outside streamed arrays; inside one, `depth_` does the
        // tracking, and each frame pushed here is popped by its matching end event.
        frames_.push_back({false, {}});
        return treeBuilder_.start_object(size);
    }

    bool key(string_t& key) {
        if (stream_ != nullptr) return !building_ || elementBuilder_.key(key);
        // The frame must hold the new key before objectPath is asked, since the path ends with it.
        frames_.back().key = key;
        // A key met again replaces its value, streamed arrays below it included.
        if (const auto path = objectPath()) {
            for (const auto& stream : document_.streams_) {
                // With a stream at "a", "b", meeting "a" again empties it, so elements of the
                // replaced value do not mix with the new ones. The first meeting restarts it as
                // well.
                if (startsWith(stream->path(), *path)) stream->restart();
            }
        }
        return treeBuilder_.key(key);
    }

    bool end_object() {
        if (stream_ != nullptr) return closeInElement([](Builder& builder) { return builder.end_object(); });
        frames_.pop_back();
        return treeBuilder_.end_object();
    }

    bool start_array(std::size_t size) {
        if (stream_ != nullptr) return openInElement([&](Builder& builder) { return builder.start_array(size); });
        if (ElementStream* stream = streamHere()) {
            // The tree keeps an empty array where the elements were, so the array's type shows.
            stream->begin();
            stream_ = stream;
            // The tree's array is opened and closed at once and gets no frame, so the matching
            // end_array must not reach the tree builder.
            return treeBuilder_.start_array(size) && treeBuilder_.end_array();
        }
        frames_.push_back({true, {}});
        return treeBuilder_.start_array(size);
    }

    bool end_array() {
        if (stream_ != nullptr) {
            // At depth 0 the bracket closes the streamed array itself; deeper, it closes an array
            // within the current element.
            if (depth_ == 0) {
                stream_ = nullptr;
                return true;
            }
            return closeInElement([](Builder& builder) { return builder.end_array(); });
        }
        frames_.pop_back();
        return treeBuilder_.end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        // Returning false makes sax_parse return false, which parse turns into its own error.
        return false;
    }

private:
    struct Frame {
        bool isArray;
        std::string key;
    };

    // The keys from the root to the value now being read, when only objects lead to it.
    std::optional<std::vector<std::string>> objectPath() const {
        std::vector<std::string> path;
        path.reserve(frames_.size());
        for (const auto& frame : frames_) {
            // Elements of an ordinary array have no key to name them, so no stream is matched or
            // restarted below one.
            if (frame.isArray) return std::nullopt;
            path.push_back(frame.key);
        }
        return path;
    }

    static bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
        return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
    }

    ElementStream* streamHere() const {
        // An array at the root has no key above it and goes to the tree.
        if (frames_.empty()) return nullptr;
        const auto path = objectPath();
        if (!path) return nullptr;
        for (const auto& stream : document_.streams_) {
            if (stream->path() == *path) return stream.get();
        }
        return nullptr;
    }

    template <class Event>
    bool scalar(Event event) {
        if (stream_ == nullptr) return event(treeBuilder_);
        if (depth_ == 0) {
            // The question is asked once, at the start of the element, and the answer holds until
            // its end, so the builder gets either the whole element or none of it.
            building_ = stream_->wantsElements();
            if (building_ && !event(elementBuilder_)) return false;
            finishElement();
            return true;
        }
        return !building_ || event(elementBuilder_);
    }

    template <class Event>
    bool openInElement(Event event) {
        if (depth_ == 0) building_ = stream_->wantsElements();
        // The depth is counted even when nothing is built, because it is what tells the end of the
        // element from the end of the array.
        ++depth_;
        return !building_ || event(elementBuilder_);
    }

    template <class Event>
    bool closeInElement(Event event) {
        // The builder must see the closing event first, so that the element handed on by
        // finishElement is complete.
        if (building_ && !event(elementBuilder_)) return false;
        if (--depth_ == 0) finishElement();
        return true;
    }

    void finishElement() {
        if (building_) stream_->add(element_);
        // Frees the finished element's tree. The builder refers to `element_` itself, so the next
        // element is built in the same place.
        element_ = nullptr;
        building_ = false;
    }

    StreamedDocument& document_;
    Builder treeBuilder_;
    // Must be declared before `elementBuilder_`, which is constructed with a reference to it.
    Json element_;
    Builder elementBuilder_;
    std::vector<Frame> frames_;
    // The streamed array being read, if any, and how deep inside its current element.
    ElementStream* stream_ = nullptr;
    std::size_t depth_ = 0;
    bool building_ = false;
};

namespace {

// Counts the elements of the arrays under the streams' paths with a quick scan of the text's
// structure, so their lists can be made the right size before the parse. Only a hint: text that
// is not JSON gives counts that do not matter, since its parse fails.
class ElementCounter {
public:
    explicit ElementCounter(const std::vector<std::unique_ptr<ElementStream>>& streams) : streams_(streams) {
        // The longest path bounds the depth at which keys are worth keeping.
        for (const auto& stream : streams_) deepest_ = std::max(deepest_, stream->path().size());
    }

    void scan(std::string_view text) {
        std::size_t index = 0;
        while (index < text.size()) {
            const char c = text[index];
            switch (c) {
            // string already returns the index after the closing quote, so the step at the end of
            // the loop is skipped.
            case '"': index = string(text, index); continue;
            case '{':
                value();
                levels_.push_back({false, true});
                break;
            case '[': {
                value();
                // Looked up before the array's own level is pushed, because the path consists of
                // the objects around it.
                ElementStream* stream = streamHere();
                levels_.push_back({true, false});
                levels_.back().stream = stream;
                levels_.back().start = index;
                break;
            }
            case '}':
            case ']':
                close(index);
                break;
            case ',':
                // After a comma in an object the next string is a key, not a value to count.
                if (!levels_.empty() && !levels_.back().isArray) levels_.back().expectsKey = true;
                break;
            case ':':
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            default:
                // A number or literal counts once, then its remaining characters are passed over
                // up to the next delimiter.
                value();
                while (index + 1 < text.size() && !isDelimiter(text[index + 1])) ++index;
            }
            ++index;
        }
    }

private:
    struct Level {
        bool isArray;
        bool expectsKey;
        std::string key{};
        ElementStream* stream = nullptr;
        std::size_t start = 0;
        std::size_t count = 0;
    };

    static bool isDelimiter(char c) {
        return c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"' || c == ' ' ||
               c == '\t' || c == '\n' || c == '\r';
    }

    // Skips a string; a key of a shallow object is kept for the paths.
    std::size_t string(std::string_view text, std::size_t open) {
        std::size_t index = open + 1;
        while (index < text.size() && text[index] != '"') index += text[index] == '\\' ? 2 : 1;
        if (!levels_.empty() && levels_.back().expectsKey) {
            // Keys are kept as written, without resolving escapes, so a key spelled with escapes
            // finds no stream and its list just gets no hint.
            if (levels_.size() <= deepest_) levels_.back().key.assign(text.substr(open + 1, index - open - 1));
            levels_.back().expectsKey = false;
        } else {
            value();
        }
        return index + 1;
    }

    void value() {
        if (!levels_.empty() && levels_.back().stream != nullptr) ++levels_.back().count;
    }

    void close(std::size_t index) {
        if (levels_.empty()) return;
        const Level& level = levels_.back();
        // Passes the element count and the bytes from the opening to the closing bracket: "[1,2]"
        // gives 2 and 4.
        if (level.stream != nullptr) level.stream->reserve(level.count, index - level.start);
        levels_.pop_back();
    }

    ElementStream* streamHere() const {
        if (levels_.size() > deepest_ || levels_.empty()) return nullptr;
        for (const auto& stream : streams_) {
            const auto& path = stream->path();
            if (path.size() != levels_.size()) continue;
            bool matches = true;
            for (std::size_t depth = 0; depth < path.size() && matches; ++depth) {
                matches = !levels_[depth].isArray && levels_[depth].key == path[depth];
            }
            if (matches) return stream.get();
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<ElementStream>>& streams_;
    std::size_t deepest_ = 0;
    std::vector<Level> levels_;
};

}  // namespace

StreamedDocument::StreamedDocument() = default;

StreamedDocument::~StreamedDocument() = default;

// Elements reach their streams while the parse runs, so when it throws, the streams may already
// hold the elements before the error.
void StreamedDocument::parse(std::string_view text) {
    ElementCounter(streams_).scan(text);
    Handler handler(*this);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &handler);
    } catch (const Json::exception&) {
        parsed = false;
    }
    if (!parsed) throw DecodingError(DecodingError::Case::dataCorrupted, "The given data was not valid JSON.");
}

ElementStream* StreamedDocument::presentStream(const std::vector<std::string>& path) const {
    for (const auto& stream : streams_) {
        if (stream->present() && stream->path() == path) return stream.get();
    }
    return nullptr;
}

Members::Members(const StreamedDocument& document) : object_(document.tree()), document_(&document) {}

// The key is added to the path in step with the move into the tree, so that the path still matches
// those of the document's streams.
Members Members::member(std::string_view key) const {
    Members members(requiredValue(object_, key));
    members.document_ = document_;
    members.path_ = path_;
    members.path_.emplace_back(key);
    return members;
}

}  // namespace lorvane::json
