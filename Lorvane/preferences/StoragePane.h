// The Storage pane: the cache figures with their clearing buttons, the details behind a
// disclosure, and "Start over", which only asks the preferences view for its confirmation.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QWidget>

#include "Lorvane/preferences/PreferencesParts.h"
#include "Lorvane/preferences/StoragePaneState.h"

#include <functional>

namespace tamsel {
class KitButton;
class KitPushButton;
class PreferencesRow;
class PreferencesValueRow;
}  // namespace tamsel

namespace lorvane {

class StoragePane final : public QWidget {
    Q_OBJECT
public:
    struct Bindings {
        std::function<bool()> showsDetails;
        std::function<void(bool)> setShowsDetails;
        std::function<void()> showReset;
    };

    StoragePane(PreferencesParts parts, Bindings bindings, QWidget* parent = nullptr);

    static StoragePaneInput input(const PreferencesParts& parts, bool showsDetails, const QLocale& locale);
    void refresh();
    const StoragePaneState& state() const { return state_; }

    tamsel::PreferencesRow* cacheSizeRow() const { return cacheSize_; }
    tamsel::KitButton* disclosure() const { return disclosure_; }
    QWidget* details() const { return details_; }
    tamsel::PreferencesValueRow* entriesRow() const { return entries_; }
    tamsel::PreferencesValueRow* oldestRow() const { return oldest_; }
    tamsel::PreferencesRow* imageRow() const { return image_; }
    tamsel::PreferencesRow* catalogRow() const { return catalog_; }
    tamsel::KitPushButton* clearAllButton() const { return clearAll_; }
    tamsel::KitPushButton* clearImageButton() const { return clearImage_; }
    tamsel::KitPushButton* clearCatalogButton() const { return clearCatalog_; }
    tamsel::KitPushButton* startOverButton() const { return startOver_; }

protected:
    // The destructive colour follows the scheme of the window the pane was placed in.
    bool event(QEvent* event) override;

private:
    PreferencesParts parts_;
    Bindings bindings_;
    StoragePaneState state_;
    tamsel::PreferencesRow* cacheSize_;
    tamsel::KitButton* disclosure_;
    QWidget* details_;
    tamsel::PreferencesValueRow* entries_;
    tamsel::PreferencesValueRow* oldest_;
    tamsel::PreferencesRow* image_;
    tamsel::PreferencesRow* catalog_;
    tamsel::KitPushButton* clearAll_;
    tamsel::KitPushButton* clearImage_;
    tamsel::KitPushButton* clearCatalog_;
    tamsel::KitPushButton* startOver_;
};

}  // namespace lorvane
