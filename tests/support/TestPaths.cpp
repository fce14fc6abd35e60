/*
 * Builds absolute paths by joining a relative path onto the checkout, its tests/data folder or the
 * clip folder.
 */
#include "TestPaths.h"

QString sourcePath(const QString &relative)
{
    return QStringLiteral(ZELFOR_SOURCE_DIR "/") + relative;
}

QString testDataPath(const QString &relative)
{
    return sourcePath(QStringLiteral("tests/data/") + relative);
}

QString testClipPath(const QString &relative)
{
    return QStringLiteral(ZELFOR_TEST_CLIPS "/") + relative;
}
