// The slim bar under the page while an import runs and the page shows no card of its own: which
// stage the import is in, "View" (to the import card on home, during a first import) and "Stop".
#pragma once

#include <QWidget>

#include "Lorvane/access/Library.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/Executor.h"

class QLabel;

namespace lorvane {

class SessionButton;

class ImportBar final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Library& library;
        Navigation& navigation;
        UserData& userData;
        async::Executor& executor;
    };
    static constexpr int rowHeight = 48;

    explicit ImportBar(Parts parts, QWidget* parent = nullptr);

    QLabel* text() const { return text_; }
    SessionButton* viewButton() const { return view_; }
    SessionButton* stopButton() const { return stop_; }
    void refresh();
    // "View": home, where the import card shows, with the page left recorded in the history.
    void view();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Parts parts_;
    QLabel* text_;
    SessionButton* view_;
    SessionButton* stop_;
};

}  // namespace lorvane
