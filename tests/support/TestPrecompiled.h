// The headers that most test files of a program include, compiled once per program: GoogleTest's
// and, in a program built with Qt, the Qt Widgets headers of the GUI tests. Parsing them took
// more of a test file's compile time than its own code.
#pragma once

#include <gtest/gtest.h>

#if __has_include(<QApplication>)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#endif
#if __has_include(<QTest>)
#include <QTest>
#endif
