// The sample update source.
#include "TamselUI/UpdateNotifier.h"

namespace tamsel {

// Offers version 1.1 from the start and signals only real changes, after storing them, so
// listeners read the new offer; nullopt withdraws it.
SampleUpdateNotifier::SampleUpdateNotifier(QObject* parent)
    : UpdateNotifier(parent),
      available_(AvailableUpdate{QStringLiteral("1.1"), QUrl(QString::fromLatin1(sampleDownload))}) {}

void SampleUpdateNotifier::setAvailable(std::optional<AvailableUpdate> available) {
    if (available_ != available) {
        available_ = std::move(available);
        emit availableChanged();
    }
}

}  // namespace tamsel
