// The two-column preferences layout: the application icon over the list of panes on the left
// (176 points), the selected pane's title over its content on the right (496 points), 32 apart.
// The selection belongs to the caller; a row click writes it, and refresh() shows what it holds.
#pragma once

#include "TamselUI/Binding.h"
#include "TamselUI/Environment.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/TamselBrand.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace tamsel {

class SymbolView;

struct PreferencesPane {
    QString id;
    QString title;
    QString symbol;
    std::optional<QString> section{};
    std::optional<QColor> tint{};
};

// One pane's row in the list: symbol, title, a 25% accent fill while selected, 40 high. The title
// keeps one line: it shrinks as far as 80% before it is cut, and a line taller than the row at a
// large type size makes the row as tall as the line needs.
class PreferencesPaneRow final : public KitButton {
    Q_OBJECT
public:
    static constexpr int baseHeight = 40;
    static constexpr int inset = 12;
    static constexpr int symbolWidth = 20;
    static constexpr int spacing = 8;

    PreferencesPaneRow(PreferencesPane pane, QWidget* parent = nullptr);

    // The width that shows the title whole at its selected weight and the type size.
    int naturalWidth(double typeScale) const;
    // The symbol's column, 20 wide at the default type size and growing with it.
    static int symbolFrameWidth(double typeScale);

    const PreferencesPane& pane() const { return pane_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // The list's accent (the layout's, for the window's scheme).
    void setAccent(const QColor& accent);
    QColor symbolColor() const;
    QColor fillColor() const;
    SymbolView* symbolView() const { return symbol_; }
    QLabel* titleLabel() const { return title_; }
    void restyle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTitle();

    PreferencesPane pane_;
    QColor accent_;
    bool selected_ = false;
    SymbolView* symbol_;
    QLabel* title_;
};

class PreferencesPaneLayout final : public KitWidget {
    Q_OBJECT
public:
    static constexpr int width = 768;
    static constexpr int listWidth = 176;
    static constexpr int contentWidth = 496;
    static constexpr int columnSpacing = 32;
    static constexpr int chromeMargins = width - listWidth - columnSpacing - contentWidth;
    // In a window narrower than the layout wants, the pane's column gives way down to this.
    static constexpr int leastContentWidth = 240;

    using ContentBuilder = std::function<QWidget*(const QString& id)>;

    PreferencesPaneLayout(TamselBrand brand, std::vector<PreferencesPane> panes, Binding<QString> selection,
                          ContentBuilder content, QWidget* parent = nullptr);

    // Shows the selection the binding holds; the content is rebuilt when the selection changed or
    // when `rebuild` asks for it.
    void refresh(bool rebuild = false);
    void setBrand(TamselBrand brand);
    QColor accent() const;

    const std::vector<PreferencesPaneRow*>& rows() const { return rows_; }
    QLabel* header() const { return header_; }
    QWidget* content() const { return content_; }
    // The pane's own scroll area: a pane taller than the window scrolls here, and the list of
    // panes beside it stays in place.
    QScrollArea* contentScroll() const { return scroll_; }
    // The height that shows the list and the whole pane without scrolling.
    int naturalHeight() const;
    // The list's column: 176 points, or wider when a larger type size needs it for a title, so
    // no pane's name is cut; the layout and its window widen with it.
    int listColumnWidth() const { return left_->minimumWidth(); }
    // The window's width around the layout and the chrome's margins: 768 at the default type size.
    int windowWidth() const { return listColumnWidth() + columnSpacing + contentWidth + chromeMargins; }
    // The narrowest window around the layout: the list whole beside the pane's least column.
    int leastWindowWidth() const { return listColumnWidth() + columnSpacing + leastContentWidth + chromeMargins; }
    // Lays the layout out `width` wide, its pane's column taking what the list leaves: never wider
    // than its window, so no text is cut at the window's edge.
    void fitWidth(int width);
    // The pane's column as it is laid out: 496 points where the window has the room.
    int contentColumnWidth() const { return columnWidth_; }
    void environmentChanged() override;

private:
    void fitListColumn();

    TamselBrand brand_;
    std::vector<PreferencesPane> panes_;
    Binding<QString> selection_;
    ContentBuilder build_;
    std::vector<PreferencesPaneRow*> rows_;
    std::vector<QLabel*> sections_;
    QLabel* header_;
    QWidget* left_;
    QVBoxLayout* right_;
    QScrollArea* scroll_;
    QWidget* rightColumn_;
    int columnWidth_ = contentWidth;
    QPointer<QWidget> content_;
    std::optional<QString> shown_;
};

}  // namespace tamsel
