/*
 * Tests for Defaults, a store that keeps typed values (text, integers, numbers, flags, bytes and
 * text lists) in a JSON file in which each key maps to an object with a "type" and a "value". Each
 * test opens a store on a file in its own temporary folder, writes through set or remove, then
 * reads back with a second Defaults on the same path or by parsing the JSON directly, so every
 * change has to be on disk when set or remove returns. Other tests feed damaged files. They check
 * that a bad file is moved to a corrupt-* backup and that its whole entries are salvaged. They
 * also check that unreadable entries are left as found, stale temporaries are deleted, permissions
 * are tightened, and concurrent or killed writers never leave a broken file.
 */
#include "app/Defaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a helper only returns from the helper on failure; the calling test carries on
// and would then read an unwritten file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Counts backups beside the store by name pattern; folders are listed too, so a backup made as a
// directory would be counted as well.
QStringList backups(const QString &folder)
{
    return QDir(folder).entryList({ u"defaults.json.corrupt-*"_qs }, QDir::Files | QDir::Dirs);
}

// Each test gets a fresh temporary folder, deleted with the fixture, so no store file or backup
// leaks from one test into another.
class DefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"defaults.json"_qs); }
};

// The values probe each type's edges: both 64-bit integer limits, 9007199254740993 (2^53 + 1,
// which a double cannot hold, so it survives only if integers are not kept as doubles), the
// smallest subnormal double, bytes with a NUL and high bytes, and empty text, bytes and lists,
// plus an empty string inside a list.
TEST_F(DefaultsTest, ValuesKeepTheirTypesAcrossARestart)
{
    const QList<Defaults::Value> values { u"Zelfor — ünïcode ‏عربي"_qs, QString(),
        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), qint64(9007199254740993LL),
        0.1, 5.0, 4.9e-324, false, QByteArray("\x00\xff\xfe\x01zz\x80", 7), QByteArray(),
        QStringList { u"a"_qs, QString(), u"7|LIVE|1"_qs }, QStringList() };
    {
        // The inner scope destroys the first store before reopening, so the second store sees only
        // what reached the file.
        Defaults store(path());
        for (int i = 0; i < values.size(); ++i)
            EXPECT_TRUE(store.set(u"k%1"_qs.arg(i), values[i]));
    }
    Defaults reopened(path());
    for (int i = 0; i < values.size(); ++i) {
        const std::optional<Defaults::Value> read = reopened.value(u"k%1"_qs.arg(i));
        ASSERT_TRUE(read.has_value()) << i;
        // Comparing the variant index on its own reports a change of type separately, such as 5.0
        // coming back as an integer.
        EXPECT_EQ(read->index(), values[i].index()) << i;
        EXPECT_TRUE(*read == values[i]) << i;
    }
}

// A typed getter answers only when the key holds its type; otherwise it gives an empty optional,
// the same as for a missing key.
TEST_F(DefaultsTest, TypedReadsAnswerOnlyForTheStoredTypeAndEachChangeIsOnDiskAtOnce)
{
    Defaults store(path());
    store.set(u"n"_qs, qint64(5));
    store.set(u"t"_qs, u"5"_qs);
    EXPECT_EQ(store.integer(u"n"_qs), 5);
    EXPECT_FALSE(store.text(u"n"_qs));
    EXPECT_FALSE(store.number(u"n"_qs));
    EXPECT_EQ(store.text(u"t"_qs), u"5"_qs);
    EXPECT_FALSE(store.integer(u"t"_qs));
    EXPECT_FALSE(store.bytes(u"t"_qs));
    EXPECT_FALSE(store.flag(u"missing"_qs));

    // Each temporary Defaults rereads the file while store is still open, which shows that set and
    // remove write through before returning.
    EXPECT_EQ(Defaults(path()).text(u"t"_qs), u"5"_qs);
    // Setting a key with a value of another type replaces the entry, so "t" now reads as a flag.
    store.set(u"t"_qs, true);
    EXPECT_EQ(Defaults(path()).flag(u"t"_qs), true);
    EXPECT_TRUE(store.remove(u"t"_qs));
    EXPECT_FALSE(Defaults(path()).contains(u"t"_qs));
}

TEST_F(DefaultsTest, NonFiniteNumbersAreRefusedAndTheFileStaysReadable)
{
    Defaults store(path());
    store.set(u"ok"_qs, 1.5);
    // NaN and both infinities have no JSON form, so set must return false and add no entry;
    // reopening then proves the earlier write was not spoiled and no backup was made.
    for (double bad : { std::nan(""), HUGE_VAL, -HUGE_VAL }) {
        EXPECT_FALSE(store.set(u"bad"_qs, bad));
        EXPECT_FALSE(store.contains(u"bad"_qs));
    }
    Defaults reopened(path());
    EXPECT_EQ(reopened.number(u"ok"_qs), 1.5);
    EXPECT_TRUE(reopened.corruptBackupPath().isEmpty());
}

TEST_F(DefaultsTest, MissingFileStartsEmptyAndIsCreatedWithItsFolderOnFirstWrite)
{
    // Two missing folder levels: constructing the store must create nothing, and only the first
    // set creates both folders and the file.
    const QString nested = dir.filePath(u"config/Zelfor/defaults.json"_qs);
    Defaults store(nested);
    EXPECT_FALSE(store.contains(u"x"_qs));
    EXPECT_FALSE(QFile::exists(nested));
    EXPECT_TRUE(store.corruptBackupPath().isEmpty());
    EXPECT_TRUE(store.set(u"x"_qs, qint64(1)));
    EXPECT_EQ(Defaults(nested).integer(u"x"_qs), 1);
}

TEST_F(DefaultsTest, FolderAndFileArePrivateNewOrFound)
{
    const QString folder = dir.filePath(u"Zelfor"_qs);
    const QString file = folder + u"/defaults.json"_qs;
    // Masking with 0x7777 keeps only Qt's permission flags, so the comparisons below ignore any
    // other bits.
    const auto permissions = [](const QString &path) { return QFile::permissions(path) & 0x7777; };
    // The expected modes have owner and user bits alike and no group or other bits.
    constexpr auto kUser = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_TRUE(Defaults(file).set(u"mac"_qs, u"00:1a:79:00:00:01"_qs));
    EXPECT_EQ(permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | kUser);
    EXPECT_EQ(permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Made by an older build: readable by everyone until the next start.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
    // The test widens the modes so that it can check that opening the store, even just to read,
    // tightens the folder and the file back to private modes.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::Permissions(0x6644)));
    EXPECT_EQ(Defaults(file).text(u"mac"_qs), u"00:1a:79:00:00:01"_qs);
    EXPECT_EQ(permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | kUser);
    EXPECT_EQ(permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(DefaultsTest, TemporariesOfAKilledSaveAreRemovedAtStart)
{
    writeFile(path(), R"({"a": {"type": "text", "value": "kept"}})");
    // A stale temporary is the store's file name plus a dot and exactly six letters or digits; a
    // corrupt- backup, another suffix, a seventh character or another base name must all be left
    // in place.
    const QStringList stale = { u"defaults.json.Ab12Cd"_qs, u"defaults.json.xYz789"_qs };
    const QStringList others = { u"defaults.json.corrupt-20260101-000000-000"_qs, u"defaults.json.bak"_qs,
        u"defaults.json.Ab12Cd7"_qs, u"other.json.Ab12Cd"_qs };
    for (const QString &name : stale + others)
        writeFile(dir.filePath(name), "{");
    // Merely opening the store does the cleanup, and the sound store file is still read as before.
    EXPECT_EQ(Defaults(path()).text(u"a"_qs), u"kept"_qs);
    for (const QString &name : stale)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

// The five shapes are empty, not JSON, an object cut short, an array and a bare number; each one
// loads as an empty store and is moved away, not copied.
TEST_F(DefaultsTest, EveryCorruptFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // None of them holds a whole entry to salvage.
    const QByteArray shapes[] = { "", "not json", R"({"a": {"type": "text", "value": "x")", "[1, 2]", "7" };
    QStringList kept;
    for (const QByteArray &bad : shapes) {
        SCOPED_TRACE(bad.constData());
        writeFile(path(), bad);
        Defaults store(path());
        EXPECT_FALSE(store.contains(u"a"_qs));
        EXPECT_FALSE(QFile::exists(path()));
        // Backups get distinct names, so each round adds one more rather than replacing the last.
        kept.append(store.corruptBackupPath());
        EXPECT_EQ(backups(dir.path()).size(), kept.size()) << "one more backup each time";
        EXPECT_EQ(readAll(kept.last()), bad);

        // Writing afterwards starts a fresh file and leaves the backup alone.
        EXPECT_TRUE(store.set(u"b"_qs, u"new"_qs));
        // After a corrupt start, the first set creates a fresh file, which reopens with no backup
        // reported.
        Defaults reopened(path());
        EXPECT_EQ(reopened.text(u"b"_qs), u"new"_qs);
        EXPECT_TRUE(reopened.corruptBackupPath().isEmpty());
    }
    // Rechecking every backup at the end proves that later rounds did not overwrite earlier ones.
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(readAll(kept[i]), shapes[i]) << i;
}

// A file cut short or partly overwritten is set aside as it was; every whole entry still in
// it is kept, with its type, and written to a fresh file at once, so the device keeps the
// address the portal knows it by.
TEST_F(DefaultsTest, ACorruptFileGivesUpTheWholeEntriesStillInIt)
{
    // The rows below rely on the entries lying in the file in key order: favorites, language, mac,
    // playlist_id, recent_live.
    const QString mac = u"02:1A:79:12:34:56"_qs;
    {
        Defaults original(path());
        // Quotes and braces inside bytes and text values mean that a salvage cutting at the first
        // brace or quote would misread these entries.
        original.set(u"favorites"_qs, QByteArray(R"([{"id":"7","name":"{\"}"}])"));
        original.set(u"language"_qs, u"ar"_qs);
        original.set(u"mac"_qs, mac);
        // 1 << 40 needs more than 32 bits.
        original.set(u"playlist_id"_qs, qint64(1) << 40);
        original.set(u"recent_live"_qs, QStringList { u"a\"b"_qs, u"}{"_qs });
    }
    const QByteArray whole = readAll(path());
    // macEnd is the offset just past the first '}' after the "mac" key, which closes the mac
    // entry's object because the address holds no brace.
    const qsizetype macEnd = whole.indexOf('}', whole.indexOf("\"mac\"")) + 1;
    // The garbage holds a NUL, a high byte, stray brackets, a backslash and a quote, so it can
    // both break parsing and look like syntax.
    const QByteArray garbage("\xff\x00{]\\\"x", 7);
    // Each row pairs damaged bytes with the keys expected to survive, in key order. Rows include a
    // cut inside the address value, a damaged start that loses favorites, and a lone entry with no
    // enclosing object.
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList kept;
    } rows[] = {
        { "cut after the address", whole.first(macEnd), { "favorites", "language", "mac" } },
        { "cut inside the address", whole.first(macEnd - 4), { "favorites", "language" } },
        { "first half overwritten", garbage + whole.sliced(whole.indexOf("\"language\"")),
            { "language", "mac", "playlist_id", "recent_live" } },
        { "bytes in the middle", whole.first(macEnd) + garbage + whole.sliced(macEnd),
            { "favorites", "language", "mac", "playlist_id", "recent_live" } },
        { "no object around", whole.sliced(whole.indexOf("\"mac\""), macEnd - whole.indexOf("\"mac\"")),
            { "mac" } },
    };
    const QStringList keys { u"favorites"_qs, u"language"_qs, u"mac"_qs, u"playlist_id"_qs,
        u"recent_live"_qs };
    // Read once from the intact file, reference supplies the expected value of every key.
    const Defaults reference(path());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(path(), row.bytes);
        Defaults store(path());
        EXPECT_EQ(readAll(store.corruptBackupPath()), row.bytes) << "the bad file is kept aside as it was";
        QStringList kept;
        for (const QString &key : keys) {
            if (store.contains(key)) {
                kept.append(key);
                EXPECT_EQ(store.value(key), reference.value(key)) << qPrintable(key);
            }
        }
        // kept is built by walking keys in order, so its order matches row.kept as listed.
        EXPECT_EQ(kept, row.kept);
        // A second open must find the salvaged entries already rewritten into a sound file.
        Defaults reopened(path());
        EXPECT_TRUE(reopened.corruptBackupPath().isEmpty()) << "what was kept is on disk in a sound file";
        for (const QString &key : row.kept)
            EXPECT_EQ(reopened.value(key), reference.value(key)) << qPrintable(key);
    }
}

// Whatever the cut, nothing is read wrong: an entry is kept whole or not at all.
TEST_F(DefaultsTest, EveryCutOfAFileKeepsOnlyWholeEntries)
{
    {
        // mac is written first in the file, so every prefix that reaches macEnd contains it whole.
        Defaults original(path());
        original.set(u"mac"_qs, u"02:00:00:00:00:09"_qs);
        original.set(u"n"_qs, qint64(-12345));
        original.set(u"x"_qs, 2.5);
        original.set(u"t"_qs, QStringList { u"{"_qs, u"\\"_qs });
    }
    const QByteArray whole = readAll(path());
    const qsizetype macEnd = whole.indexOf('}', whole.indexOf("\"mac\"")) + 1;
    const Defaults reference(path());
    // Every prefix is tried, from the empty file to two bytes short of the whole, and each one is
    // written over the store file.
    for (qsizetype size = 0; size < whole.size() - 1; ++size) {
        writeFile(path(), whole.first(size));
        const Defaults store(path());
        for (const QString &key : { u"mac"_qs, u"n"_qs, u"t"_qs, u"x"_qs }) {
            if (store.contains(key))
                EXPECT_EQ(store.value(key), reference.value(key)) << size;
        }
        // mac must appear exactly when the prefix reaches the end of its object; any key that
        // appears must equal its reference value.
        EXPECT_EQ(store.contains(u"mac"_qs), size >= macEnd) << size;
        // The backup is deleted each round so the folder does not fill up; the next writeFile
        // recreates the store file that the backup moved away.
        QFile::remove(store.corruptBackupPath());
    }
}

TEST_F(DefaultsTest, UnreadableEntryReadsAsMissingAndStaysUntilItsKeyIsWritten)
{
    // Each case goes under key "a": a bare number, an integer kept as a non-numeric string or as a
    // JSON number, text as a number, an unknown type, undecodable bytes, a list with a non-string,
    // a flag as a string, and null. The "int" with value 12 being unreadable shows that integers
    // are stored as strings.
    const char *entries[] = { "5", R"({"type": "int", "value": "12x"})", R"({"type": "int", "value": 12})",
        R"({"type": "text", "value": 3})", R"({"type": "weird", "value": 1})",
        R"({"type": "bytes", "value": "***"})", R"({"type": "texts", "value": ["x", 1]})",
        R"({"type": "bool", "value": "true"})", "null" };
    const QString mac = u"02:00:00:00:00:01"_qs;
    for (const char *entry : entries) {
        SCOPED_TRACE(entry);
        // Parsing the entry as an array element lets bare values such as 5 or null be taken out as
        // QJsonValue.
        const QJsonValue bad = QJsonDocument::fromJson(QByteArray("[") + entry + "]").array().first();
        const QJsonObject file { { u"a"_qs, bad },
            { u"mac"_qs, QJsonObject { { "type", "text" }, { "value", mac } } } };
        writeFile(path(), QJsonDocument(file).toJson());

        Defaults store(path());
        EXPECT_FALSE(store.contains(u"a"_qs));
        EXPECT_FALSE(store.value(u"a"_qs));
        EXPECT_EQ(store.text(u"mac"_qs), mac);
        // An unreadable entry is not corruption: the file is not moved and no backup appears.
        EXPECT_TRUE(store.corruptBackupPath().isEmpty());
        EXPECT_TRUE(backups(dir.path()).isEmpty());

        // Another key's write keeps the entry as it was found; its own write replaces it.
        EXPECT_TRUE(store.set(u"b"_qs, qint64(1)));
        EXPECT_EQ(QJsonDocument::fromJson(readAll(path())).object().value(u"a"_qs), bad);
        EXPECT_EQ(Defaults(path()).text(u"mac"_qs), mac);
        EXPECT_TRUE(store.set(u"a"_qs, u"fresh"_qs));
        EXPECT_EQ(Defaults(path()).text(u"a"_qs), u"fresh"_qs);
    }
}

TEST_F(DefaultsTest, RemovingAnUnreadableEntryDropsIt)
{
    writeFile(path(), R"({"a": {"type": "date", "value": 1}, "b": {"type": "bool", "value": true}})");
    Defaults store(path());
    // remove reports true for an entry it could not read and drops it, leaving only "b" in the
    // rewritten file.
    EXPECT_TRUE(store.remove(u"a"_qs));
    const QJsonObject written = QJsonDocument::fromJson(readAll(path())).object();
    EXPECT_EQ(written.keys(), QStringList { u"b"_qs });
    EXPECT_EQ(Defaults(path()).flag(u"b"_qs), true);
}

TEST_F(DefaultsTest, WritesFromSeveralThreadsAreAllKept)
{
    Defaults store(path());
    std::vector<std::thread> threads;
    // Four threads each write 25 keys of their own; all 100 must read back, so no concurrent set
    // may lose another thread's change.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 25; ++i)
                store.set(u"k%1_%2"_qs.arg(t).arg(i), qint64(t * 100 + i));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    Defaults reopened(path());
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(reopened.integer(u"k%1_%2"_qs.arg(t).arg(i)), t * 100 + i);
    }
}

// A writer killed at any moment leaves a file that reads whole, each key holding the value it
// had or the one being written.
TEST_F(DefaultsTest, AKilledWriterLeavesEveryKeyOldOrNew)
{
    // The filler makes each saved file several times 4096 characters long, giving the kill room to
    // land mid-write.
    const QString filler(4096, u'x'); // long enough for a kill to land inside a write
    // held tracks the value each key last read back, starting from the seeded "0".
    QHash<QString, QString> held;
    Defaults seeded(path());
    for (int key = 0; key < 8; ++key) {
        held.insert(u"k%1"_qs.arg(key), u"0"_qs);
        seeded.set(u"k%1"_qs.arg(key), u"0"_qs);
    }
    // Each round forks a writer that sets every key to the round number plus filler, again and
    // again, sending one pipe byte after each completed set.
    for (int round = 1; round <= 50; ++round) {
        const QString written = QString::number(round) + filler;
        int wrote[2];
        ASSERT_EQ(pipe(wrote), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child never leaves this loop; it ends only when the parent kills it.
        if (writer == 0) {
            Defaults store(path());
            for (;;) {
                for (const QString &key : held.keys()) {
                    store.set(key, written);
                    (void)!write(wrote[1], "w", 1);
                }
            }
        }
        // The parent closes its write end so that reads see end of file if the child dies early.
        close(wrote[1]);
        char byte;
        // Waits for 1 to 15 completed sets, so the kill lands somewhere in the first or second
        // pass over the eight keys.
        for (int n = QRandomGenerator::global()->bounded(1, 2 * int(held.size())); n > 0; --n)
            ASSERT_EQ(read(wrote[0], &byte, 1), 1);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        close(wrote[0]);
        Defaults reopened(path());
        // A missing backup path proves the killed writer left a file that parses as a whole.
        ASSERT_TRUE(reopened.corruptBackupPath().isEmpty()) << "salvaged after round " << round;
        for (auto it = held.begin(); it != held.end(); ++it) {
            const QString now = reopened.text(it.key()).value_or(QString());
            // Each key must hold either its previous value or this round's value; held is updated
            // so the next round compares against it.
            ASSERT_TRUE(now == written || now == *it) << round;
            *it = now;
        }
    }
}

} // namespace
