// The symbols a window has drawn, each read and parsed once per tint: a bounded store that the
// composition root makes for a window and installs on it, found by walking up the parent chain.
#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

class QSvgRenderer;
class QWidget;

namespace tamsel {

class SymbolCache {
public:
    // A symbol ready to draw: its parsed, tinted outline (null for an unknown name) and the text
    // drawn inside it ("3" for "3.circle").
    struct Symbol {
        std::unique_ptr<QSvgRenderer> renderer;
        QString inset;
        bool known = false;
    };

    // Holds at most `capacity` symbols; the one drawn longest ago goes first.
    explicit SymbolCache(std::size_t capacity = 256);
    ~SymbolCache();
    SymbolCache(const SymbolCache&) = delete;
    SymbolCache& operator=(const SymbolCache&) = delete;

    // The symbol `name` tinted in the opaque colour `tint`, read and parsed on first use.
    const Symbol& symbol(const QString& name, const QColor& tint);
    // Reads and parses a symbol without keeping it.
    static Symbol load(const QString& name, const QColor& tint);

    // Makes `cache` the one of `root` and everything below it.
    static void install(QWidget* root, std::shared_ptr<SymbolCache> cache);
    // The cache installed nearest up the parent chain; null when there is none.
    static SymbolCache* of(const QWidget* widget);

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        QString key;
        Symbol symbol;
    };
    std::size_t capacity_;
    std::list<Entry> entries_;  // the most recently drawn first
    std::unordered_map<QString, std::list<Entry>::iterator> index_;
};

}  // namespace tamsel
