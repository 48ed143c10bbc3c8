// A compact pop-up menu that picks one value out of a list; its label is the text of the bound
// value, even when that value is not among the options.
#pragma once

#include "TamselUI/Binding.h"

#include <QMenu>
#include <QToolButton>

#include <functional>
#include <vector>

namespace tamsel {

class ChoiceMenuBase : public QToolButton {
    Q_OBJECT
public:
    explicit ChoiceMenuBase(QWidget* parent = nullptr);

    QMenu* menu() const { return menu_; }
    // Chooses the entry at an index, as a click on it would.
    void choose(int index);
    virtual void refresh() = 0;

protected:
    virtual void write(int index) = 0;

    QMenu* menu_;
};

template <typename T>
class ChoiceMenu final : public ChoiceMenuBase {
public:
    ChoiceMenu(Binding<T> selection, std::vector<T> options, std::function<QString(const T&)> label,
               QWidget* parent = nullptr)
        : ChoiceMenuBase(parent), selection_(std::move(selection)), options_(std::move(options)),
          label_(std::move(label)) {
        for (std::size_t i = 0; i < options_.size(); ++i) {
            QAction* action = menu_->addAction(label_(options_[i]));
            action->setCheckable(true);
            QObject::connect(action, &QAction::triggered, this,
                             [this, i] { choose(static_cast<int>(i)); });
        }
        refresh();
    }

    void refresh() override {
        const T current = selection_.get();
        setText(label_(current));
        const QList<QAction*> actions = menu_->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            actions[i]->setChecked(options_[static_cast<std::size_t>(i)] == current);
        }
    }

protected:
    void write(int index) override { selection_.set(options_[static_cast<std::size_t>(index)]); }

private:
    Binding<T> selection_;
    std::vector<T> options_;
    std::function<QString(const T&)> label_;
};

}  // namespace tamsel
