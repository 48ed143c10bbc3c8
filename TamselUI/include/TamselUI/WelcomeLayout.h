// The kit's one-page welcome screen: the application icon, a heading, optional host content, a
// card of numbered permission steps, the privacy statements, an "Open at Login" switch and a
// "Get Started" button bound to Return. 480 points wide, as tall as its content.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"

#include <QLabel>
#include <QList>

#include <functional>

namespace tamsel {

class KitPushButton;
class LoginItem;
class SwitchToggle;

class WelcomeLayout final : public KitWidget {
    Q_OBJECT
public:
    // The layout takes ownership of `extra` (may be null) and of the permission rows.
    WelcomeLayout(TamselBrand brand, const QString& title, const QString& subtitle,
                  const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                  QWidget* extra, QList<QWidget*> permissions, LoginItem& login,
                  QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    SwitchToggle* loginSwitch() const { return switch_; }
    KitPushButton* startButton() const { return start_; }
    // The six blocks in order (the host content only when given).
    QList<QWidget*> blocks() const { return blocks_; }

    void environmentChanged() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TamselBrand brand_;
    LoginItem& login_;
    QLabel* title_;
    QLabel* subtitle_;
    SwitchToggle* switch_;
    KitPushButton* start_;
    QList<QWidget*> blocks_;
};

}  // namespace tamsel
