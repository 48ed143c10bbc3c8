// The application state's setters, each telling only a change, and the texts of failures.
#include "Lorvane/state/AppState.h"

#include <QCoreApplication>

#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/AssignChanged.h"
#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

namespace {

// Holds application-wide values, signals their changes, and turns failures into the text shown to
// the user. Both error paths end in setErrorMessage, which also drops any refused setting, so a
// message never keeps the setting of an earlier one. A refused setting is therefore recorded after
// its message.
std::string stateText(const char* english) { return QCoreApplication::translate("Lorvane", english).toStdString(); }

constexpr const char* appleRefusalMessage = "Apple Music did not accept Lorvane’s request. Try again in a moment.";
constexpr const char* genericFailureMessage = "This action could not be completed. Check your connection and try again.";

}  // namespace

// Sample mode starts with the launch sync settled; otherwise it stays unsettled until
// setLaunchSyncSettled says so.
AppState::AppState(bool sampleMode, std::shared_ptr<LogSink> logSink, QObject* parent)
    : QObject(parent), access_(sampleMode), logSink_(std::move(logSink)), isLaunchSyncSettled_(sampleMode) {}

void AppState::presentError(std::exception_ptr error) {
    try {
        // Rethrowing gives access to the object behind the pointer. Anything not derived from
        // std::exception has no description to read and gets the generic text.
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        presentError(failure);
    } catch (...) {
        setErrorMessage(stateText(genericFailureMessage));
    }
}

void AppState::presentError(const std::exception& error) {
    if (!isOrdinaryFailure(error)) {
        logAlertShown(importLogger(logSink_), error);
        setErrorMessage(stateText(appleRefusalMessage));
        return;
    }
    const std::string description = ClassifiedError(error).description();
    setErrorMessage(description.empty() ? stateText(genericFailureMessage) : description);
}

void AppState::presentRefusedSetting(std::exception_ptr error, RefusedSetting refused) {
    // This has to come first: it ends in setErrorMessage, which clears refusedSetting_. Listeners
    // can thus be told twice, once for the text and once for the setting.
    presentError(std::move(error));
    if (refusedSetting_ == refused) return;
    refusedSetting_ = refused;
    emit errorMessageChanged();
}

void AppState::handRefusedSettingToMainWindow() {
    if (!refusedSetting_) return;
    refusedSetting_.reset();
    emit errorMessageChanged();
}

void AppState::setErrorMessage(std::optional<std::string> message) {
    const bool wasRefusal = refusedSetting_.has_value();
    refusedSetting_.reset();
    // Setting the same text again is no change to assignChanged, yet a dropped refusal still
    // alters who tells the message, so the signal is sent here. The refusal is cleared beforehand
    // so that listeners do not see the new text with the old setting.
    if (!assignChanged(*this, errorMessage_, std::move(message), &AppState::errorMessageChanged) && wasRefusal) {
        emit errorMessageChanged();
    }
}

void AppState::clearErrorMessage() { setErrorMessage(std::nullopt); }

void AppState::explainAccess() { setErrorMessage(std::string(access_.musicAccess().message())); }

void AppState::setStatusMessage(std::optional<std::string> message) {
    assignChanged(*this, statusMessage_, std::move(message), &AppState::statusMessageChanged);
}

void AppState::setPreferenceMetrics(CacheMetrics metrics) {
    preferenceMetrics_ = std::move(metrics);
    emit preferenceMetricsChanged();
}

void AppState::setIsMaintainingData(bool maintaining) {
    assignChanged(*this, isMaintainingData_, maintaining, &AppState::isMaintainingDataChanged);
}

void AppState::setLaunchSyncSettled(bool settled) {
    assignChanged(*this, isLaunchSyncSettled_, settled, &AppState::isLaunchSyncSettledChanged);
}

}  // namespace lorvane
