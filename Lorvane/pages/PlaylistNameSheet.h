// The sheet in which the user names a new local playlist or renames one: the name is checked live
// by the playlist-name rule, handed untrimmed to the presenter's save, and the sheet closes only
// when that save reports success.
#pragma once

#include "Lorvane/views/SessionSheet.h"

#include <functional>
#include <string>

class QLabel;

namespace lorvane {

class SessionButton;
class SessionField;

class PlaylistNameSheet final : public SessionSheet {
    Q_OBJECT
public:
    enum class Action { create, rename };
    enum class Validity { empty, valid, invalid };
    static constexpr int width = 360;

    // Whether the text names a playlist; the message shows only for a non-empty invalid text.
    static Validity validity(const QString& name);

    PlaylistNameSheet(Action action, const QString& name, std::function<bool(const std::string&)> save,
                      QWidget* parent);

    Action action() const { return action_; }
    QLabel* title() const { return title_; }
    SessionField* field() const { return field_; }
    QLabel* message() const { return message_; }
    SessionButton* cancelButton() const { return cancel_; }
    SessionButton* primaryButton() const { return primary_; }

    // Return, the default action or the primary button: saves a valid name and closes on success.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void fitWidth();

    Action action_;
    std::function<bool(const std::string&)> save_;
    QLabel* title_;
    SessionField* field_;
    QLabel* message_;
    SessionButton* cancel_;
    SessionButton* primary_;
};

}  // namespace lorvane
