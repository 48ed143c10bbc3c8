// Headers nearly every file includes, compiled once per target: most of a file's compile time is
// spent parsing the standard library and Qt, not our code. Qt's parts are taken only where the
// target can see them, so the pure core and the async runtime stay free of Qt.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#if __has_include(<QObject>)
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#endif
#if __has_include(<QImage>)
#include <QColor>
#include <QImage>
#include <QPainter>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#endif
