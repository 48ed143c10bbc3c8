// The frame of the kit's preferences-style windows: the content inset 16 + 32 at the top and 32
// on the other edges, fixed to a width, on the brand backdrop.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"

namespace tamsel {

class PreferencesChrome final : public KitWidget {
    Q_OBJECT
public:
    static constexpr int topInset = 48;
    static constexpr int sideInset = 32;
    static constexpr int bottomInset = 32;

    // The chrome takes ownership of `content`.
    PreferencesChrome(TamselBrand brand, int width, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // A new brand repaints the backdrop (its accent follows the host's choices).
    void setBrand(TamselBrand brand);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TamselBrand brand_;
    QWidget* content_;
};

}  // namespace tamsel
