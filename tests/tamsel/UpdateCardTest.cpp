// The update card and its host: offers appear and go with the source, "Download" opens the page
// and keeps the card, "Not now" sets the offer aside.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/KitPushButton.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/UpdateCard.h"

#include <QLabel>
#include <QSignalSpy>

namespace tamsel {
namespace update_card_test {
namespace {

using lorvane::test::layOut;
using test::Hosted;
using test::sampleBrand;

// A source the test drives by hand.
class ManualUpdateSource final : public UpdateNotifier {
public:
    // Empty means that nothing is on offer. Assigning it directly tells no listener; publish and
    // setAside also emit the signal.
    std::optional<AvailableUpdate> offer;
    int checks = 0;
    int setAsides = 0;

    std::optional<AvailableUpdate> available() const override { return offer; }
    void checkIfDue() override { ++checks; }
    void setAside() override {
        ++setAsides;
        // The offer is cleared before the signal because a listener that calls available() in
        // response must already find it gone.
        offer.reset();
        emit availableChanged();
    }
    // Stores the offer first and then signals, for the same reason. It emits on every call, even
    // when the offer has not changed.
    void publish(AvailableUpdate update) {
        offer = std::move(update);
        emit availableChanged();
    }
};

const AvailableUpdate offer{QStringLiteral("1.2"), QUrl(QStringLiteral("https://lorvane.example/downloads/"))};

TEST(UpdateCard, ShowsTheVersionAndTheInstallInstruction) {
    Hosted hosted(ColorScheme::dark);
    auto* card = hosted.add(new UpdateCard(sampleBrand(), offer, [] {}));
    // The icon's position and the label heights checked below exist only once the host has been
    // laid out; 240 is narrow enough to make the instruction wrap.
    layOut(hosted.host, QSize(240, 200));
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Version 1.2 is here"));
    EXPECT_EQ(card->instructionLabel()->text(),
              QStringLiteral("Download it, quit the app and install the new version. Your settings stay."));
    EXPECT_EQ(card->downloadButton()->text(), QStringLiteral("Download"));
    EXPECT_EQ(card->notNowButton()->text(), QStringLiteral("Not now"));
    EXPECT_EQ(card->symbol()->name(), QStringLiteral("arrow.down.circle"));
    EXPECT_EQ(card->symbol()->color(), QColor(0xFF, 0x90, 0x50));  // the brand's dark accent
    EXPECT_EQ(lorvane::test::geometryIn(*card->symbol(), *card).topLeft(), QPoint(12, 12));
    // The instruction wraps in full at a narrow width.
    EXPECT_GE(card->instructionLabel()->height(),
              card->instructionLabel()->heightForWidth(card->instructionLabel()->width()));
}

TEST(UpdateCard, TheIconTakesTheBrandColourWithoutADarkAccent) {
    Hosted hosted(ColorScheme::dark);
    TamselBrand brand = sampleBrand();
    // The scheme is dark, where the sample brand's accent would otherwise colour the icon, so
    // removing the accent is what brings the brand colour in.
    brand.darkAccent.reset();
    auto* card = hosted.add(new UpdateCard(brand, offer, [] {}));
    EXPECT_EQ(card->symbol()->color(), brand.color);
}

TEST(UpdateCard, DownloadOpensThePageEachTimeAndKeepsTheCard) {
    Hosted hosted;
    QList<QUrl> opened;
    EnvironmentHost::change(&hosted.host, [&](Environment& e) {
        // The replacement records each address instead of handing it to the system, so the test
        // opens no browser.
        e.openURL = [&](const QUrl& url) { opened.append(url); };
    });
    ManualUpdateSource source;
    // The offer is published before the view exists, so the view has to ask the source when it is
    // built; the signal has already gone by.
    source.publish(offer);
    auto* view = hosted.add(new UpdateNotifierView(sampleBrand(), &source));
    ASSERT_NE(view->card(), nullptr);
    view->card()->downloadButton()->click();
    view->card()->downloadButton()->click();
    // Two clicks must give two entries, so the button neither disables itself nor drops a repeat
    // after the first opening.
    EXPECT_EQ(opened, (QList<QUrl>{offer.download, offer.download}));
    EXPECT_NE(view->card(), nullptr);
    EXPECT_EQ(source.setAsides, 0);
}

// Here the view starts with no offer, so the card can appear only through the source's signal.
// "Not now" then runs the whole loop: the button calls setAside, the source clears its offer and
// signals, and the view drops the card.
TEST(UpdateNotifierView, ACardComesAndGoesWithTheSourcesOffer) {
    Hosted hosted;
    ManualUpdateSource source;
    auto* view = hosted.add(new UpdateNotifierView(sampleBrand(), &source));
    EXPECT_EQ(view->card(), nullptr);
    source.publish(offer);
    ASSERT_NE(view->card(), nullptr);
    EXPECT_EQ(view->card()->update(), offer);
    view->card()->notNowButton()->click();
    EXPECT_EQ(source.setAsides, 1);
    // The card must be gone as soon as click() returns, without the event loop running, even
    // though the click came from the card's own button.
    EXPECT_EQ(view->card(), nullptr);
}

TEST(SampleUpdateNotifier, OffersOneOneUntilSetAside) {
    SampleUpdateNotifier sample;
    ASSERT_TRUE(sample.available().has_value());
    EXPECT_EQ(sample.available()->version, QStringLiteral("1.1"));
    EXPECT_EQ(sample.available()->download.path(), QStringLiteral("/downloads/"));
    EXPECT_EQ(sample.available()->download.scheme(), QStringLiteral("https"));
    QSignalSpy changes(&sample, &UpdateNotifier::availableChanged);
    // Setting the offer it already holds must stay silent, which keeps listeners from rebuilding
    // for nothing.
    sample.setAvailable(sample.available());
    EXPECT_EQ(changes.count(), 0);
    sample.setAside();
    // A check after the offer was set aside must not bring it back. The total of one signal shows
    // that only setAside announced a change.
    sample.checkIfDue();
    EXPECT_FALSE(sample.available().has_value());
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace
}  // namespace update_card_test
}  // namespace tamsel
