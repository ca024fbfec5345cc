#pragma once

#include "tests/setup/answer/MessageAnswers.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Installer and uninstaller tests run in a home folder of their own (HOME,
// XDG_* and TMPDIR inside a temporary folder). Message boxes are answered
// and logged to a file the tests read (see answer/MessageAnswers.h), also in
// the test builds of the programs the tests start.
class SetupTestHome : public ::testing::Test {
protected:
    static QApplication& app()
    {
        static int argc = 1;
        static char name[] = "test_setup";
        static char* argv[] = {name, nullptr};
        static QApplication* instance = [] {
            auto* app = new QApplication(argc, argv);
            fw::test::answerMessageBoxes();
            return app;
        }();
        return *instance;
    }

    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        home = dir.path();
        qputenv("HOME", QFile::encodeName(home));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "FW_TEST_ANSWER"})
            qunsetenv(name);
        QDir().mkpath(home + "/tmp");
        qputenv("TMPDIR", QFile::encodeName(home + "/tmp"));
        messageLog = home + "/messages.log";
        qputenv("FW_TEST_MESSAGES", QFile::encodeName(messageLog));
    }

    void TearDown() override { qunsetenv("FW_TEST_MESSAGES"); }

    // The message boxes shown so far, each "caption<TAB>text" with "|" between lines.
    QStringList messages() const
    {
        QFile f(messageLog);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file below `folder`, relative to it, sorted.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList out;
        const QDir root(folder);
        std::function<void(const QString&)> walk = [&](const QString& path) {
            for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (info.isDir() && !info.isSymLink())
                    walk(info.filePath());
                else
                    out << root.relativeFilePath(info.filePath());
            }
        };
        walk(folder);
        out.sort();
        return out;
    }

    QTemporaryDir dir;
    QString home;
    QString messageLog;
};
