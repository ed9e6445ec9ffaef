/*
 * Gets a backup passphrase from the first source that has one: the first line of a named file,
 * then an environment variable, then a prompt on the terminal with echo turned off through
 * termios. Every failure writes a reason to `err` and returns nothing. An empty passphrase is
 * never returned.
 */
#include "Passphrase.h"

#include <QFile>

#include <termios.h>
#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// One line from the terminal with its echo off; nothing when there is no terminal.
std::optional<QByteArray> askTerminal(const char* prompt)
{
    // Without a terminal there is no prompt, and the caller reports that no passphrase was given.
    if (!::isatty(STDIN_FILENO)) return std::nullopt;
    // The prompt goes to stderr, leaving stdout free for the command's output.
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    // If the terminal settings cannot be read, the line is still read, but echo stays on.
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios hidden = saved;
        // Only echo is cleared, so input stays line-buffered. TCSAFLUSH also discards any input
        // that was typed earlier and is still waiting.
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    QByteArray line;
    // Reading stops at a newline or at EOF. EOF before any character gives an empty line, which
    // the caller rejects.
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) line.append(char(c));
    // Echo is restored before returning, so the shell is not left silent.
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed, so a newline is written to end the prompt line.
    std::fputc('\n', stderr);
    // Removes the carriage return left by a CRLF line end.
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

} // namespace

std::optional<QByteArray> readPassphrase(const QString& passphraseFile, bool confirm, QTextStream& err)
{
    if (!passphraseFile.isEmpty()) {
        QFile f(passphraseFile);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "Parola dosyası okunamadı: " << passphraseFile << " (" << f.errorString() << ")\n";
            return std::nullopt;
        }
        // Only the first line is used. The loop strips its line-end characters, but other
        // whitespace is kept as part of the passphrase.
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) {
            err << "Parola dosyasının ilk satırı boş: " << passphraseFile << "\n";
            return std::nullopt;
        }
        return line;
    }
    const QByteArray fromEnvironment = qgetenv("TIRSA_BACKUP_PASSPHRASE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;

    // Flushes earlier messages so they appear before the prompt, which is written to stderr
    // directly.
    err.flush();
    const std::optional<QByteArray> first = askTerminal("Yedek parolası: ");
    if (!first) {
        err << "Parola verilmedi: --passphrase-file DOSYA, TIRSA_BACKUP_PASSPHRASE ya da bir uçbirim gerekli.\n";
        return std::nullopt;
    }
    if (first->isEmpty()) {
        err << "Parola boş olamaz.\n";
        return std::nullopt;
    }
    if (confirm) {
        const std::optional<QByteArray> second = askTerminal("Yedek parolası (tekrar): ");
        // A missing second answer is treated like a mismatch.
        if (!second || *second != *first) {
            err << "Parolalar aynı değil; yedek alınmadı.\n";
            return std::nullopt;
        }
    }
    return first;
}

} // namespace tirsa::cli
