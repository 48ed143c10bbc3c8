// The bounded store of parsed, tinted symbols, how one is read from the bundled icons, and the
// host that keeps a window's store.
#include "TamselUI/SymbolCache.h"

#include "TamselUI/SymbolCatalog.h"

#include <QFile>
#include <QSvgRenderer>
#include <QWidget>

namespace tamsel {
namespace {

// The bundled icons are outlines. A ".fill" symbol is its outline filled as well, unless it is a
// circle with a mark inside, which a fill in the same colour would hide.
bool paintsFilled(const QString& name) {
    return name.endsWith(QStringLiteral(".fill")) && !name.contains(QStringLiteral(".circle"));
}

QByteArray tinted(const QString& resource, const QColor& color, bool filled) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    if (filled) {
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    }
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

// Holds a window's cache as a child of the window, so it lives as long as the window does.
class SymbolCacheHost final : public QObject {
public:
    SymbolCacheHost(QWidget* root, std::shared_ptr<SymbolCache> cache) : QObject(root), cache(std::move(cache)) {}
    std::shared_ptr<SymbolCache> cache;
};

SymbolCacheHost* hostOn(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (auto* host = dynamic_cast<SymbolCacheHost*>(child)) return host;
    }
    return nullptr;
}

}  // namespace

void SymbolCache::install(QWidget* root, std::shared_ptr<SymbolCache> cache) {
    if (SymbolCacheHost* host = hostOn(root)) {
        host->cache = std::move(cache);
    } else {
        new SymbolCacheHost(root, std::move(cache));
    }
}

SymbolCache* SymbolCache::of(const QWidget* widget) {
    for (const QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (const SymbolCacheHost* host = hostOn(current)) return host->cache.get();
    }
    return nullptr;
}

SymbolCache::SymbolCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

SymbolCache::~SymbolCache() = default;

SymbolCache::Symbol SymbolCache::load(const QString& name, const QColor& tint) {
    Symbol symbol;
    const auto resolved = SymbolCatalog::resolve(name.toStdString());
    if (!resolved) return symbol;
    symbol.known = true;
    symbol.inset = resolved->inset;
    symbol.renderer = std::make_unique<QSvgRenderer>(tinted(resolved->resource, tint, paintsFilled(name)));
    return symbol;
}

const SymbolCache::Symbol& SymbolCache::symbol(const QString& name, const QColor& tint) {
    // The tint is part of the key: a symbol drawn in another colour is another image.
    const QString key = tint.name(QColor::HexRgb) + QLatin1Char(' ') + name;
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->symbol;
    }
    entries_.push_front(Entry{key, load(name, tint)});
    index_.emplace(key, entries_.begin());
    if (entries_.size() > capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return entries_.front().symbol;
}

}  // namespace tamsel
