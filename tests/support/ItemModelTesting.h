// Every item model under test runs inside QAbstractItemModelTester, which checks each signal and
// answer of the model against Qt's rules as they happen and aborts the test run on a breach.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

#include <memory>

namespace lorvane::test {

// Keep the answer as long as the model is used.
inline std::unique_ptr<QAbstractItemModelTester> testedModel(QAbstractItemModel& model) {
    return std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

}  // namespace lorvane::test
