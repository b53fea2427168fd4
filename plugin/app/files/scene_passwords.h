// The passwords of a scene file: what is kept of a typed password, the
// form in which the scene holds it, and the check of a typed password
// against it.
//
// A scene holds each password as a salted, iterated SHA-256 digest written
// as 20 printable characters (4 of salt, 16 of digest) in the scene's
// 21-character password field, so that neither the file nor the viewer's
// memory gives the password back. An empty password stays empty: no
// password.
#pragma once

#include <cstddef>

#include "scene_options.h"

// The characters of a typed password that count.
constexpr int PasswordTakenChars = PasswordSize - 2;

// Replaces the typed password (a PasswordSize buffer) by its stored form,
// with a fresh salt; the typed text does not stay in the buffer.
void ScramblePassword(char* text);
// Whether the typed password gives the stored form; false for an empty
// entry or a stored form that is not one of ours.
bool PasswordMatches(const char* typed, const char* stored);
// Overwrites size bytes so that the compiler keeps the writes.
void WipeText(char* text, size_t size);
