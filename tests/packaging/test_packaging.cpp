#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// exitCode stays -1 when the process timed out, could not start, or did not exit normally, so any
// check for 0 fails in those cases.
struct ToolRun {
    int exitCode = -1;
    QString output; // stdout and stderr together, as a person would read them
};

// Waits up to 300000 ms, five minutes, for installs and package builds. On timeout or a failed
// start, output holds the program name and Qt's error string instead of the process's text.
ToolRun runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    // Stderr is merged into stdout, so a validator's warnings count as output, and its emptiness
    // is checked later.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(300000)) {
        r.output = program + ": " + p.errorString();
        return r;
    }
    // A crash reports -1 rather than Qt's leftover exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The windowed programs' ids: each names the program's desktop entry, icon and metainfo.
const char* const appIds[] = {"org.zelvora.Emissar", "org.zelvora.Apurix"};

// These paths are relative to the install prefix and end in '/', so an id and a suffix can be
// appended directly.
const QString applications = QStringLiteral("share/applications/");
const QString icons = QStringLiteral("share/icons/hicolor/scalable/apps/");
const QString metainfo = QStringLiteral("share/metainfo/");

// The keys of a desktop entry's main group.
std::map<QString, QString> desktopEntryKeys(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::map<QString, QString> keys;
    bool inMainGroup = false;
    // Only lines under a [Desktop Entry] header are collected. Any other group header stops
    // collection until that header reappears. The key is the text before the first '=' and the
    // value is all after it, so "Exec=a --x=1" maps Exec to "a --x=1". An unreadable file gives an
    // empty map.
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.contains('='))
            keys[line.section('=', 0, 0)] = line.section('=', 1);
    }
    return keys;
}

// What a metainfo file says of its component, as "element" or "element@type" to its text;
// the first release's version under "release".
std::map<QString, QString> metainfoFacts(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    std::map<QString, QString> facts;
    QXmlStreamReader xml(&f);
    // Keys look like "launchable@desktop-id" when the element has a type attribute, else the bare
    // name. A later element with the same key overwrites the earlier one. For release, try_emplace
    // keeps only the first one seen. error is written only on an open failure or an XML error, so
    // the caller must pass it empty.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("release")) {
            facts.try_emplace(name, xml.attributes().value("version").toString());
        } else if (name == QLatin1String("id") || name == QLatin1String("binary") ||
                   name == QLatin1String("launchable")) {
            const QString type = xml.attributes().value("type").toString();
            facts[type.isEmpty() ? name : name + '@' + type] = xml.readElementText();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return facts;
}

// Installs this build once per test program into a temporary prefix, as a packager would.
class InstalledTree : public ::testing::Test {
protected:
    // The install's result is stored, not asserted, because a static suite hook cannot fail a
    // test. Instead, SetUp fails every test with the install's output.
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        s_install = runTool(QStringLiteral(ZELVORA_CMAKE),
                            {"--install", ZELVORA_BUILD_DIR, "--prefix", s_prefix->path()});
    }
    // Resetting the QTemporaryDir removes the whole prefix after the suite.
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_prefix->isValid());
        ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString();
    }

    static QString installed(const QString& relative) { return s_prefix->path() + '/' + relative; }

    // Hidden and system files are included and the paths are sorted relative to the prefix, so any
    // stray file shows up in the exact comparison.
    static QStringList installedFiles()
    {
        QStringList files;
        QDirIterator it(s_prefix->path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(s_prefix->path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

private:
    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline ToolRun s_install;
};

class InstalledProgram : public InstalledTree, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam is one of the appIds strings.
    QString id() const { return QString::fromLatin1(GetParam()); }
};

} // namespace

TEST_F(InstalledTree, HoldsTheFourProgramsTheMenuFilesAndTheCopyrightAndNothingElse)
{
    // The tools under names no other package takes.
    QStringList expected{"bin/apurix", "bin/emissar", "bin/zelvora-cdstool", "bin/zelvora-verify",
                         "share/doc/zelvora/copyright"};
    // Two ids add three files each to the five fixed ones, so exactly 11 files are expected.
    for (const QString id : appIds)
        expected << applications + id + ".desktop" << icons + id + ".svg"
                 << metainfo + id + ".metainfo.xml";
    expected.sort();
    // Both lists are compared as one newline-joined string, so a failure prints the lists in full,
    // one path per line.
    EXPECT_EQ(installedFiles().join('\n').toStdString(), expected.join('\n').toStdString());

    // Every regular file under bin must be executable, not only the four expected names.
    for (const QString& program : QDir(installed("bin")).entryList(QDir::Files))
        EXPECT_TRUE(QFileInfo(installed("bin/" + program)).isExecutable()) << program.toStdString();
}

TEST_P(InstalledProgram, DesktopEntryPassesTheValidatorAndStartsAnInstalledProgram)
{
    const QString entry = installed(applications + id() + ".desktop");
    const ToolRun check = runTool(QStringLiteral("desktop-file-validate"), {entry});
    // Hints too: a clean entry makes the validator say nothing.
    EXPECT_TRUE(check.exitCode == 0 && check.output.isEmpty()) << check.output.toStdString();

    auto keys = desktopEntryKeys(entry);
    // The first word of Exec is looked up under the installed bin. An absolute path or a wrapper
    // command there would not resolve.
    const QString program = keys["Exec"].section(' ', 0, 0);
    EXPECT_FALSE(program.isEmpty());
    EXPECT_TRUE(QFileInfo(installed("bin/" + program)).isExecutable())
        << "Exec=" << keys["Exec"].toStdString();
    EXPECT_EQ(keys["Icon"].toStdString(), id().toStdString());
    EXPECT_TRUE(QFileInfo::exists(installed(icons + keys["Icon"] + ".svg")))
        << "Icon=" << keys["Icon"].toStdString();
}

// The metainfo's id, launchable desktop id and binary must each point at something this same
// install provides.
TEST_P(InstalledProgram, MetainfoPassesTheValidatorAndLaunchesTheInstalledDesktopEntry)
{
    const QString file = installed(metainfo + id() + ".metainfo.xml");
    const ToolRun check = runTool(QStringLiteral("appstreamcli"), {"validate", "--no-net", file});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    QString error;
    auto facts = metainfoFacts(file, &error);
    // This is an ASSERT because an empty map would otherwise turn into a string of misleading
    // mismatches.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(facts["id"].toStdString(), id().toStdString());
    EXPECT_EQ(facts["launchable@desktop-id"].toStdString(), (id() + ".desktop").toStdString());
    EXPECT_TRUE(QFileInfo::exists(installed(applications + facts["launchable@desktop-id"])))
        << "launchable " << facts["launchable@desktop-id"].toStdString();
    EXPECT_TRUE(QFileInfo(installed("bin/" + facts["binary"])).isExecutable())
        << "binary " << facts["binary"].toStdString();
    // The newest release is the one being built.
    EXPECT_EQ(facts["release"].toStdString(), ZELVORA_VERSION);
}

// The icon's root must be an svg element in the SVG namespace, with a viewBox of four
// space-separated numbers whose width and height are positive. For example, "0 0 64 64" passes,
// while a comma-separated viewBox splits into fewer parts and fails.
TEST_P(InstalledProgram, IconIsAnSvgDocumentWithAViewBox)
{
    QFile f(installed(icons + id() + ".svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.errorString().toStdString();
    QXmlStreamReader xml(&f);
    ASSERT_TRUE(xml.readNextStartElement()) << xml.errorString().toStdString();
    EXPECT_EQ(xml.name().toString().toStdString(), "svg");
    EXPECT_EQ(xml.namespaceUri().toString().toStdString(), "http://www.w3.org/2000/svg");
    const QStringList viewBox =
        xml.attributes().value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(viewBox.size(), 4) << "viewBox";
    EXPECT_GT(viewBox[2].toDouble(), 0);
    EXPECT_GT(viewBox[3].toDouble(), 0);
    // The rest of the document is read so that malformed XML after the root element is also
    // caught.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// The copyright file in Debian's machine-readable format: a header naming the format, then
// paragraphs of files each with its copyright and a licence whose text is given.
TEST_F(InstalledTree, TheCopyrightFileIsMachineReadable)
{
    QFile f(installed("share/doc/zelvora/copyright"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.errorString().toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    // Paragraphs are split only on an exact "\n\n", so a separator line holding spaces would merge
    // two paragraphs.
    const QStringList paragraphs = text.trimmed().split(QStringLiteral("\n\n"));
    ASSERT_GE(paragraphs.size(), 2) << text.toStdString();
    // A line starting with a space continues the last field on a new line, so "License: X"
    // followed by " text" yields "X\ntext", which the License check relies on. Any other line with
    // a colon starts a field, split at its first colon.
    const auto fields = [](const QString& paragraph) {
        std::map<QString, QString> found;
        QString last;
        for (const QString& line : paragraph.split('\n')) {
            if (line.startsWith(' ') && !last.isEmpty())
                found[last] += '\n' + line.trimmed();
            else if (line.contains(':'))
                found[last = line.section(':', 0, 0)] = line.section(':', 1).trimmed();
        }
        return found;
    };
    auto header = fields(paragraphs.front());
    EXPECT_EQ(header["Format"].toStdString(),
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_FALSE(header["Upstream-Name"].isEmpty());
    int fileParagraphs = 0;
    for (const QString& paragraph : paragraphs.mid(1)) {
        auto p = fields(paragraph);
        if (!p.count("Files"))
            continue;
        ++fileParagraphs;
        EXPECT_FALSE(p["Copyright"].isEmpty()) << paragraph.toStdString();
        // The short name, then the licence's text on the lines after it.
        EXPECT_TRUE(p["License"].contains('\n')) << paragraph.toStdString();
    }
    // The first paragraph after the header must be the catch-all "Files: *" paragraph.
    EXPECT_TRUE(paragraphs.mid(1).front().startsWith(QStringLiteral("Files: *\n")));
    EXPECT_GE(fileParagraphs, 1);
}

// The package as `./zelvora package` makes it, from this build: what it installs and what it
// brings with it.
TEST(DebianPackage, InstallsTheToolsUnderTheirOwnNamesAndOnlySuggestsASoundServer)
{
    QTemporaryDir out;
    const ToolRun made =
        runTool(QStringLiteral("cpack"),
                {"--config", ZELVORA_BUILD_DIR "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    // Exactly one package must match, so leftovers or extra components fail here with cpack's
    // output.
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("zelvora_*.deb")});
    ASSERT_EQ(debs.size(), 1) << made.output.toStdString();
    const QString deb = out.filePath(debs.front());

    const ToolRun contents = runTool(QStringLiteral("dpkg-deb"), {"--contents", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    for (const char* file :
         {"./usr/bin/zelvora-verify", "./usr/bin/zelvora-cdstool", "./usr/bin/emissar",
          "./usr/bin/apurix", "./usr/share/doc/zelvora/copyright"})
        EXPECT_TRUE(contents.output.contains(QString::fromLatin1(file) + '\n')) << file;
    for (const char* generic : {"./usr/bin/verify\n", "./usr/bin/cdstool\n"})
        EXPECT_FALSE(contents.output.contains(QString::fromLatin1(generic))) << generic;

    // Each call runs dpkg-deb again and trims the field's value.
    const auto field = [&](const char* name) {
        return runTool(QStringLiteral("dpkg-deb"), {"--field", deb, name}).output.trimmed();
    };
    // Qt's Portuguese texts come with the programs; a sound server never comes uninvited.
    const QString depends = field("Depends");
    EXPECT_TRUE(depends.contains(QStringLiteral("qt6-translations-l10n"))) << depends.toStdString();
    const QString recommends = field("Recommends");
    // These are substring checks, so even "pipewire-pulse" may not appear in Recommends or
    // Depends. The servers are allowed only as the Suggests alternative.
    for (const char* server : {"pipewire", "pulseaudio", "wireplumber", "rtkit"}) {
        EXPECT_FALSE(recommends.contains(QString::fromLatin1(server))) << recommends.toStdString();
        EXPECT_FALSE(depends.contains(QString::fromLatin1(server))) << depends.toStdString();
    }
    EXPECT_TRUE(field("Suggests").contains(QStringLiteral("pipewire-pulse | pulseaudio")));
}

// Names each instance after the id's last dot-separated part, for example "Emissar".
INSTANTIATE_TEST_SUITE_P(Menu, InstalledProgram, ::testing::ValuesIn(appIds), [](const auto& info) {
    return QString::fromLatin1(info.param).section('.', -1).toStdString();
});
