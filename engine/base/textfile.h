#pragma once
// CTextFile: the one reader and writer of line-oriented text (forms, CSV and
// TSV data, test data, exports). Reads local files or http(s) URLs in
// Shift-JIS, EUC-JP or UTF-8, with detection, and packed form files; hands
// each line over as UTF-16 text; writes UTF-16 text back in the file's code.
//
//     CTextFile f;
//     if (!f.Open(path, "r", 8)) { report f.lastError(); }
//     QString line;
//     while (f.ReadLine(line)) { ... }
//     if (f.hasError()) { report f.lastError(); }
//     f.Close();

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;
namespace output {
class AtomicFileSink;
}

class CTextFile
{
public:
    // Units digit of the open option: the text code.
    static constexpr int kCodeShiftJis = 1;
    static constexpr int kCodeEucJp = 2;
    static constexpr int kCodeUtf8 = 3;
    static constexpr int kCodeAutoData = 8;  // detect: BOM, strict decoding, CR LF
    static constexpr int kCodeAutoForm = 9;  // "@EditorVer" plain Shift-JIS, else packed
    // Other digits of the open option.
    static constexpr int kOptionPacked = 100;
    static constexpr int kOptionUrl = 1000;

    // Bytes of a plain file held in memory at a time; detection looks at the first block.
    static constexpr qsizetype kBlockSize = 100000;
    // A packed file from a URL may not be larger than this (3,000 blocks of 16 KiB).
    static constexpr qint64 kMaxPackedUrlBytes = 3000 * 16384;
    // Any other URL body is downloaded into a temporary file, up to this
    // size, and read from there block by block.
    static constexpr qint64 kMaxUrlBytes = qint64(1) << 30;

    CTextFile();
    ~CTextFile();
    CTextFile(const CTextFile &) = delete;
    CTextFile &operator=(const CTextFile &) = delete;

    // Opens `path` for reading (mode "r") or writing ("w" replaces the file,
    // "a" appends to it). `option` digits: units the code, hundreds packed,
    // thousands an http(s) URL (values in use: 1, 3, 8, 9, 103, 1009).
    // Reading fails on a missing, unreadable, empty or undecidable file;
    // lastError() says why. A writer creates nothing on disk before Close().
    bool Open(const QString &path, const char *mode, int option);

    // The next line, with its line end ("\n"; a CR LF line of a UTF-8 or
    // EUC-JP file keeps "\r\n"). False at the end of the text or on a failure
    // (read error; in a form file, bytes that are not its code): hasError()
    // tells which. Other text reads on past bytes that are not its code; they
    // are replaced and told in warnings().
    bool ReadLine(QString &line);

    // Writes text ("\n" as line end, any number of lines) in the file's code,
    // with CR LF when m_nLineEnd is 1 or, never set, for Shift-JIS.
    bool WriteLine(const QString &text);

    // Finishes the file: a writer replaces the old file now, only when every
    // byte was written; false when that failed. A writer never closed leaves
    // the old file untouched.
    bool Close();

    bool isOpen() const;
    bool hasError() const { return m_bFailed; }
    QString lastError() const { return m_strError; }
    // What a reader was told besides errors: characters replaced on a line
    // (line numbers from 1), a text code taken by fallback. At most
    // kMaxWarnings lines, the last one saying how many more there were.
    const QStringList &warnings() const { return m_warnings; }
    static constexpr int kMaxWarnings = 20;
    // Set when a written character did not exist in the file's code ("?" was written).
    bool hasLostCharacters() const { return m_bLostCharacters; }

    // Well-formed UTF-8 by the Unicode table of well-formed byte sequences.
    // With `cut`, a character split by the end of the block counts as well-formed.
    static bool IsUtf8Text(QByteArrayView block, bool cut = false);
    // UTF-8 text with a few bytes that are not: at least
    // kMostlyUtf8Characters well-formed characters of more than one byte, and
    // kMostlyUtf8Ratio of them for each stray byte; or, in a short file, at
    // least kMostlyUtf8ShortCharacters characters of three bytes and nine in
    // ten of the bytes above 0x7F in well-formed characters.
    static bool IsMostlyUtf8Text(QByteArrayView block);
    static constexpr int kMostlyUtf8Characters = 8;
    static constexpr int kMostlyUtf8Ratio = 8;
    static constexpr int kMostlyUtf8ShortCharacters = 4;
    static bool HasCrLf(QByteArrayView block);

    // Settings and results, under the names callers know them by.
    QString m_strArchivePassword;  // password for the unzip step of a packed file
    int m_nCode = 0;               // code in force: requested, then detected (1, 2, 3)
    bool m_bPacked = false;        // packed form file (hundreds digit or detected)
    bool m_bUseCache = false;      // no download cache here; kept for callers
    bool m_bReadOnly = false;      // a local file opened for reading is not writable
    int m_nLineEnd = -1;           // -1 not set, 0 LF, 1 CR LF
    QString m_strUser;             // credentials for a URL: sent over https only
    QString m_strPassword;
    bool m_bEncodeQuery = false;   // %-encode the query value of a URL before opening

private:
    enum class State { Closed, Reading, Writing };

    bool Fail(const QString &text);
    bool OpenForReading();
    bool OpenForWriting();
    QString LocalPath(bool forReading);

    bool ReadBlock();
    bool RefillBlock();
    bool ApplyCodeStep();
    bool DetectDataCode();
    int DetectWithMLang(QByteArrayView block, bool cut) const;
    void SkipUtf8Bom();
    bool SplitLine(QByteArrayView &bytes, bool &appendLf);
    QByteArray EncodeLine(const QString &text);
    // Reads the URL's body: a packed file's whole into m_block, any other
    // into a temporary file that becomes m_file (its first block read).
    bool OpenUrl(const QString &url, qint64 maxBytes);
    void CloseUrl();

    // Packed form files (packedform.cpp).
    bool ReadPackedFile(const QString &path, bool fromUrl);
    // Takes the archive by value: the caller's buffer is moved in, not copied.
    bool UnpackBuffer(QByteArray archive);
    bool WritePackedFile();
    void FreeUnpacked();

    State m_state = State::Closed;
    QString m_strPath;              // as passed to Open
    QString m_strFilePath;          // the local file it names here
    QString m_strMode;              // "r", "w" or "a"
    bool m_bUrl = false;            // thousands digit
    int m_nRequestedCode = 0;       // units digit

    // Reading: the text in memory is m_block[m_nPos, m_nEnd). A plain local
    // file or a downloaded URL body is refilled block by block; a packed
    // file's body and an unpacked text are held whole (m_bWholeText).
    std::unique_ptr<QFile> m_file;
    QByteArray m_block;
    qsizetype m_nPos = 0;
    qsizetype m_nEnd = 0;
    bool m_bWholeText = false;
    QByteArray m_carry;             // start of a line that crossed a block boundary
    qint64 m_nLineNumber = 0;       // lines handed out, for error texts

    // Writing.
    std::unique_ptr<output::AtomicFileSink> m_saveFile;
    QByteArray m_packedText;        // a packed writer gathers the whole text

    void Warn(const QString &text);
    // The one line naming the lines of damaged UTF-8 text, once all are read.
    void WarnDamagedLines();
    // Why a line of a plain form file is not its Shift-JIS text, or empty.
    QString PlainFormLineProblem(QByteArrayView bytes) const;

    bool m_bFailed = false;
    bool m_bLostCharacters = false;
    QString m_strError;
    // Forms are read strictly: a line that is not the form's code fails the
    // reading. Plain forms are also checked for text in another code that
    // happens to decode as Shift-JIS.
    bool m_bStrict = false;
    bool m_bPlainForm = false;
    QStringList m_warnings;
    int m_nWarningsLeftOut = 0;
    // UTF-8 text with a few bytes that are not: the lines that had them
    // replaced (the first kMaxNamedLines) and how many there were.
    bool m_bDamagedUtf8 = false;
    static constexpr int kMaxNamedLines = 20;
    QList<qint64> m_damagedLines;
    qint64 m_nDamagedLines = 0;
};

// Asks an https server whether the credentials are accepted (HEAD request)
// before a URL is read with them. 1: go on (also when no credentials are
// given), 0: refused; credentials for plain http are always refused.
int CheckUrlAccess(const QString &url, const QString &user, const QString &password,
                   QString *error = nullptr);

// Splits a form path into folder and file name; the control first joins its
// home path with a relative path. `home` absent: only split. Result 1 for an
// http(s) URL (split at the last "/"), 0 for a local path (split at the last
// "/" or "\"), -1 for an empty or over-long path. A relative path whose
// separators do not fit the home sets `warning` (the path is used all the same).
int ResolveFormPath(QString &folder, QString &name, const QString &path,
                    const std::optional<QString> &home = std::nullopt,
                    QString *warning = nullptr);
