// The one square artwork component: a picture for a reference at a point size, found through
// the artwork loader, with the title's placeholder until it comes or when there is none. Every
// change of reference, size, scale or (for untrusted references) the broker's revision asks
// again; an answer for an earlier key is dropped.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/ArtworkPainter.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

class ArtworkView final : public QWidget {
    Q_OBJECT

public:
    // Without a loader only placeholders are drawn.
    ArtworkView(ArtworkLoader* loader, double size, ArtworkPainter::Shape shape = {}, QWidget* parent = nullptr);

    void setArtwork(const std::optional<URL>& url, const QString& title);
    void setPointSize(double size);
    // A row that shows another resource in place takes its shape (an artist's circle, an album's case).
    void setShape(ArtworkPainter::Shape shape) {
        shape_ = shape;
        update();
    }
    double pointSize() const { return size_; }
    // Asks again when the key changed since the last load (a broker revision, a new screen).
    void reload();

    const QString& loadKey() const { return loadKey_; }
    bool hasPicture() const { return picture_.has_value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString currentKey() const;

    ArtworkLoader* loader_;
    double size_;
    ArtworkPainter::Shape shape_;
    std::optional<URL> url_;
    QString title_;
    QString loadKey_;
    std::optional<QImage> picture_;
};

}  // namespace lorvane
