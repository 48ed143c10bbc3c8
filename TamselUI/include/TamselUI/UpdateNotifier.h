// The contract between a source of update offers and the views that show them: the one offer a
// source publishes, the source's operations, and a fixed sample source for staged screenshots.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tamsel {

struct AvailableUpdate {
    QString version;  // as shown to the user, "1.1"
    QUrl download;    // the page to open for the download
    bool operator==(const AvailableUpdate&) const = default;
};

class UpdateNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The offer to show now; absent when there is nothing to offer.
    virtual std::optional<AvailableUpdate> available() const = 0;
    // Looks for a newer version if the source's schedule says so; returns at once, and a new
    // offer arrives later through availableChanged.
    virtual void checkIfDue() = 0;
    // The user declined the offer: it stays away until there is something newer.
    virtual void setAside() = 0;

signals:
    void availableChanged();
};

class SampleUpdateNotifier final : public UpdateNotifier {
    Q_OBJECT
public:
    static constexpr const char* sampleDownload = "https://lorvane.example/downloads/";

    explicit SampleUpdateNotifier(QObject* parent = nullptr);

    std::optional<AvailableUpdate> available() const override { return available_; }
    void checkIfDue() override {}
    void setAside() override { setAvailable(std::nullopt); }
    // Notifies only when the value differs from the current one.
    void setAvailable(std::optional<AvailableUpdate> available);

private:
    std::optional<AvailableUpdate> available_;
};

}  // namespace tamsel
