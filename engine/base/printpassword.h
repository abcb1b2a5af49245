#pragma once
// The passwords a form keeps (the print lock of "@PWord" and the selection
// lock of "@SelectLockPassword") are written as salted PBKDF2-SHA256
// verifiers, never as the password itself: the form file is handed around,
// so it must not carry the secret. The engine holds either a password just
// typed (the settings dialog) or the verifier read from a file; checking a
// typed password works with both.

#include <QString>

// "#pbkdf2-sha256:<iterations>:<salt base64>:<hash base64>".
QString MakePasswordVerifier(const QString &password);
bool IsPasswordVerifier(const QString &text);
// The text a form file stores for a password held by the engine: a verifier
// as it is, a typed password as a new verifier; empty stays empty.
QString StoredPasswordText(const QString &password);
// What the engine holds after reading a stored line: the line itself (a
// verifier, or the plain password of a file written before verifiers).
QString ReadStoredPassword(const QString &line);
// Whether a typed password matches what the engine holds (a verifier or a
// plain password); an empty stored password matches nothing.
bool CheckFormPassword(const QString &stored, const QString &typed);
