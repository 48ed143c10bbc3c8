// Single lines of text shaped once and drawn again: what a painter's drawText draws for a line
// that does not wrap, without itemising and shaping the text on every paint. A bounded store that
// a window's paint cache holds.
#pragma once

#include <QFont>
#include <QHashFunctions>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace tamsel {

class ShapedLines {
public:
    // Holds at most `capacity` lines; when full it starts afresh.
    explicit ShapedLines(std::size_t capacity = 128);
    ~ShapedLines();
    ShapedLines(const ShapedLines&) = delete;
    ShapedLines& operator=(const ShapedLines&) = delete;

    // Draws `text` as painter.drawText(rect, alignment, text) does, in the painter's font, pen and
    // layout direction, from the line shaped on first use, clipped to `rect` where it reaches past
    // it. Text to the left or centred across, at the top, bottom or vertical centre; any other
    // alignment, and text that is not one plain line (a line break, a tab, a decorated font), is
    // drawn by the painter as ever.
    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

    std::size_t size() const { return lines_.size(); }

private:
    struct Key {
        QString text;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return qHashMulti(0, key.text, key.font, int(key.direction));
        }
    };
    struct Line {
        std::unique_ptr<QTextLayout> layout;  // null when the text lays out as more than one line
        double width = 0;
        double advance = 0;
        double height = 0;
    };
    const Line& lineOf(const Key& key);

    std::size_t capacity_;
    std::unordered_map<Key, Line, KeyHash> lines_;
};

}  // namespace tamsel
