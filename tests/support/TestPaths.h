#pragma once

#include <QString>

// Files of this checkout and of its build that tests read. Only TestPaths.cpp is compiled with
// the folders, so that no other compiled test depends on where the checkout lies.
QString sourcePath(const QString &relative);
QString testDataPath(const QString &relative);
QString testClipPath(const QString &relative);
