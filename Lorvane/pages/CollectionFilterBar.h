// The bar over a filterable list: the filter field, "Showing %lld of %lld items" and, where the
// list can be reordered, the sort menu. Inside a collection bar it follows that bar's width class;
// standing alone it turns short below 500 points of its own width. It only reports what the user
// typed or chose; the owner writes the list and gives the new counts back.
#pragma once

#include <QWidget>

#include <optional>

#include "Lorvane/pages/CollectionBarDensity.h"
#include "LorvaneCore/navigation/BrowseSort.h"

class QLabel;
class QMenu;

namespace lorvane {

class SessionButton;
class SessionField;

class CollectionFilterBar final : public QWidget {
    Q_OBJECT
public:
    CollectionFilterBar(bool sorts, QWidget* parent = nullptr);

    static QString sortTitle(BrowseSort sort);

    // Equal values change nothing; the field keeps its cursor while the text is the same.
    void setFilter(const QString& text);
    void setCounts(std::int64_t visible, std::int64_t total);
    // No count at all, for a list not yet read: "0 of 0" would say the list is empty.
    void clearCounts();
    // A line in the count's place while the list is read (its rows may show already); a count
    // or its clearing takes the place back.
    void showStatus(const QString& text);
    void setSort(BrowseSort sort);
    void setSharedDensity(std::optional<CollectionBarDensity> density);

    bool isShort() const;
    // How much larger than the default the field's text is drawn: the bar's widths in points hold
    // at the default size and grow with it.
    double textScale() const;
    SessionField* field() const { return field_; }
    QLabel* countLabel() const { return count_; }
    SessionButton* sortButton() const { return sortButton_; }
    QMenu* sortMenu() const { return menu_; }

    QSize minimumSizeHint() const override;

signals:
    void filterEdited(const QString& text);
    void sortChosen(BrowseSort sort);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyForm();

    SessionField* field_{};
    QLabel* count_{};
    SessionButton* sortButton_ = nullptr;
    QMenu* menu_ = nullptr;
    std::optional<CollectionBarDensity> shared_{};
    bool counted_ = true;
    QString status_{};
    std::int64_t visible_ = 0;
    std::int64_t total_ = 0;
    BrowseSort sort_ = BrowseSort::original;
};

}  // namespace lorvane
