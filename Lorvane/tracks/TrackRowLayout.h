// Where each piece of a song row lies, computed from the row's rectangle alone: the delegate
// paints with it and the list hit-tests with it, so a click lands on what was drawn.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>

namespace lorvane {

struct TrackRowMetrics {
    QFont numberFont;
    QFont titleFont;
    QFont creditsFont;
    QFont restingFont;
    QFont durationFont;
    double titleHeight = 0;
    double creditsHeight = 0;
    double restingHeight = 0;
    double durationWidth = 0;
    // Points are given at the default type size; a larger one grows the row's sizes with its text.
    double scale = 1;

    // The fonts of the window's text styles at the type scale.
    static TrackRowMetrics standard(double typeScale = 1.0);
    // Side by side, at least 64 points: only a resting row, with its third line, grows past it.
    double rowHeight(bool resting) const;
    // At the accessibility sizes a row sets its texts under its artwork and buttons rather than
    // beside them, by the same rule as the sidebar's rows: beside them they would have no width.
    bool stacks() const;
};

struct TrackRowLayout {
    struct Options {
        bool showsTrackNumber = false;
        bool hasDuration = true;
        bool isEmbedded = false;
        // A playlist's entry: the row is the song's row beside its own actions button (moves and
        // removal), padded 8 points on either side; the song's menu is its context menu, so the
        // row draws one "…", the entry's.
        bool hasEntryActions = false;
    };
    enum class Part { none, row, play, credits, like, rest, dislike, more, entryActions };

    static constexpr double minimumHeight = 64;
    static constexpr double inset = 8;
    static constexpr double playSize = 36;
    static constexpr double numberWidth = 28;
    static constexpr double buttonSize = 32;
    static constexpr double stackSpacing = 16;
    static constexpr double cellSpacing = 8;
    static constexpr double textSpacing = 8;
    // The side of a button's symbol at the default type size.
    static constexpr double symbolSize = 16;

    QRectF row;
    QRectF number;  // empty without the number column
    QRectF play;
    QRectF title;
    QRectF credits;
    QRectF resting;
    QRectF duration;  // empty without a duration
    QRectF like;
    QRectF rest;
    QRectF dislike;
    QRectF more;          // empty on a playlist's entry
    QRectF entryActions;  // empty without the entry's actions button

    static TrackRowLayout compute(const QRectF& row, const Options& options, const TrackRowMetrics& metrics,
                                  bool resting);
    // The height of a row `width` wide. A stacked row is as tall as its texts (beside the play
    // button where the row is wide enough) and its control lines; its buttons take a line of their
    // own when the play button's cannot hold them too, decided with the duration's room kept, so
    // every row of a list is as tall whether it has one or not.
    static double height(double width, const Options& options, const TrackRowMetrics& metrics, bool resting);
    // Whether a row `width` wide sets its texts over its other columns: at the accessibility
    // sizes, and wherever the title beside them would not keep the room of its first words.
    static bool stacks(double width, const Options& options, const TrackRowMetrics& metrics);
    // The width a side-by-side row's other columns, insets and gaps take beside its texts.
    static double besideTexts(const Options& options, const TrackRowMetrics& metrics);
    // The button or link under the point; the row itself between them, none outside.
    Part hit(const QPointF& point) const;
};

}  // namespace lorvane
