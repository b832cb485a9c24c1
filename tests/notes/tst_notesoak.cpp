// Seeded random edits of the notes up to their limits, read back as the next
// start reads them. Apart from the other limits: it lays out and writes the
// notes at their 16 MB cap again and again, the longest of the notes' tests.
#include "notesfixture.h"

class TestNoteSoak : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir(platform::appConfigFolder()).removeRecursively(); }

    // Seeded random edits, with the formatting that takes the most room in
    // the file, until the limits refuse them: every note, every limit. What
    // the notes show is what is saved, and all of it reads back whole.
    void editsAtTheLimitsReadBackWhole()
    {
        const uint seed = qEnvironmentVariableIsSet("ZV_NOTES_SEED") ? qEnvironmentVariableIntValue("ZV_NOTES_SEED")
                                                                      : 4211u;
        const int steps = qEnvironmentVariableIsSet("ZV_SOAK") ? qEnvironmentVariableIntValue("ZV_SOAK") : 260;
        qInfo("ZV_NOTES_SEED=%u", seed);
        QRandomGenerator rng(seed);
        const QStringList pieces = { "a", "b", "&", "<", "\"", "\n", "\n", "中", "文", "🔍", " ", "x" };
        // Few faces and sizes (each is loaded once), any colour.
        const QStringList families = { "SimSun", "DejaVu Sans" };
        auto randomFormat = [&] {
            QTextCharFormat f;
            f.setFontPointSize(9 + 3 * rng.bounded(3));
            f.setForeground(QColor::fromRgb(rng.generate()));
            f.setFontFamily(families.at(rng.bounded(families.size())));
            f.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
            f.setFontItalic(rng.bounded(2));
            f.setFontUnderline(rng.bounded(2));
            return f;
        };
        QStringList shown;
        int refused = 0;
        {
            Manager m;
            for (int step = 0; step < steps; ++step) {
                const QStringList ids = m.ids();
                FormNote *note = m.w.noteWindow(ids.at(rng.bounded(ids.size())));
                QTextDocument *doc = editorOf(note)->document();
                const int size = doc->characterCount() - 1;
                QTextCursor c(doc);
                // Where a cursor may stand: never between the halves of a character.
                const auto at = [doc](int p) { return doc->characterAt(p).isLowSurrogate() ? p - 1 : p; };
                const int kind = rng.bounded(10);
                if (kind == 0 && ids.size() < NoteLimits::MaxNotes) {
                    m.w.onButton(note->id(), "Add");
                } else if (kind == 1 && size > 0) { // formatted anew
                    const int from = at(rng.bounded(size));
                    c.setPosition(from);
                    c.setPosition(at(from + rng.bounded(size - from) + 1), QTextCursor::KeepAnchor);
                    c.mergeCharFormat(randomFormat());
                } else if (kind == 2 && size > 0) { // cut
                    const int from = at(rng.bounded(size));
                    c.setPosition(from);
                    c.setPosition(at(qMin(size, from + 1 + rng.bounded(200))), QTextCursor::KeepAnchor);
                    c.removeSelectedText();
                } else { // pasted, every character formatted on its own
                    c.setPosition(at(rng.bounded(size + 1)));
                    const int length = 1 + rng.bounded(4000);
                    c.beginEditBlock();
                    for (int i = 0; i < length; ++i)
                        c.insertText(pieces.at(rng.bounded(pieces.size())), randomFormat());
                    c.endEditBlock();
                }
                if (!note->noticeText().isEmpty()) {
                    ++refused;
                    note->showNotice(QString(), 1);
                }
                // What shows is what the file gets.
                const int row = m.w.rowOf(note->id());
                QVERIFY(row >= 0);
                QCOMPARE(m.w.notes()->at(row).text, editorOf(note)->toHtml());
                QVERIFY(doc->characterCount() - 1 <= NoteLimits::MaxCharacters);
            }
            QVERIFY2(refused > 0, "the limits were never reached");
            m.waitForSave();
            QVERIFY2(QFileInfo(notePath()).size() > NoteLimits::MaxFileBytes - 512 * 1024, "the file never filled");
            for (const QString &id : m.ids())
                shown << editorOf(m.w.noteWindow(id))->toHtml();
            QVERIFY(QFileInfo(notePath()).size() <= NoteLimits::MaxFileBytes);
            const QList<QStringList> saved = fileRows();
            QCOMPARE(saved.size(), shown.size());
            for (int i = 0; i < shown.size(); ++i)
                QCOMPARE(saved.at(i).at(ColText), shown.at(i));
        }
        // Read back as the rich text it is: nothing cut, nothing kept aside.
        SafeFile::takeKeptFiles();
        Manager again;
        QCOMPARE(again.ids().size(), shown.size());
        QTextDocument doc;
        for (int i = 0; i < shown.size(); ++i) {
            FormNote *note = again.w.noteWindow(again.ids().at(i));
            QVERIFY(!note->textWasCut());
            doc.setHtml(shown.at(i));
            QCOMPARE(editorOf(note)->toPlainText(), doc.toPlainText());
        }
        QVERIFY(!QFile::exists(notePath() + ".bad"));
        QVERIFY(SafeFile::takeKeptFiles().isEmpty());
    }
};

ZV_TEST_MAIN(TestNoteSoak)
#include "tst_notesoak.moc"
