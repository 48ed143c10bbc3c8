// The one-line credit of a song: its credited artists as links separated by ", ", and with the
// album shown, " · " and the album as a link. Drawn as plain characters in one line, cut at the
// tail; a click on a link asks its owner to open that artist or album. A screen reader reads the
// line by its text, with each link in view a child it can press.
#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "Lorvane/views/PaintedItems.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class TrackAttributionView final : public QWidget, public PaintedItems {
    Q_OBJECT

public:
    struct Link {
        QString name;
        std::optional<MusicResource> resource;
        bool album = false;
        bool operator==(const Link&) const = default;
    };
    using Open = std::function<void(const Track&, const Link&)>;

    TrackAttributionView(bool showsAlbum, QFont font, Open open, QWidget* parent = nullptr);

    // The credits the library or the attribution store know (none: the song's artist text),
    // and the stored album, if any.
    void setTrack(const std::optional<Track>& track, std::optional<std::vector<MusicResource>> credits = std::nullopt,
                  std::optional<MusicResource> album = std::nullopt);

    // The line's pieces in order: links and the separators between them.
    static std::vector<std::variant<Link, QString>> pieces(const Track& track,
                                                           const std::optional<std::vector<MusicResource>>& credits,
                                                           const std::optional<MusicResource>& album, bool showsAlbum);
    QString text() const;
    QSize sizeHint() const override;

signals:
    // The pointer came over the line: its owner may look the song's credits up now.
    void pointerEntered();

public:
    QSize minimumSizeHint() const override;

    QWidget& itemSurface() override { return *this; }
    std::vector<int> itemsInView() const override;
    std::optional<PaintedItem> paintedItem(int index) const override;
    void pressItem(int index, int part) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Placed {
        QRectF rect;
        std::optional<Link> link;
        QString text;
    };
    std::vector<Placed> placed() const;
    int linkAt(const QPointF& point) const;

    bool showsAlbum_;
    Open open_;
    std::optional<Track> track_;
    std::vector<std::variant<Link, QString>> pieces_;
    int hovered_ = -1;
};

}  // namespace lorvane
