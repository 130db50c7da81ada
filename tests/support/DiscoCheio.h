#pragma once

#include <QString>

namespace testsupport {

// For a child process (see ProcessoFilho), which must not have started a thread: puts it in a
// mount namespace of its own, whose mounts no other process sees: the superuser's own, else one
// of a new user namespace in which the user is the superuser. Returns an empty text, or why it
// could not (a machine that allows neither).
QString entrarEmNamespaceDeMontagem();

// For a child process (see ProcessoFilho), which must not have started a thread: mounts over
// `pasta` a file system of its own, in memory, of `tamanho` bytes, that this process alone sees
// (a private mount namespace: the superuser's own, else one of a new user namespace). Returns
// an empty text, or why it could not (a machine that allows neither).
QString montarDiscoPequeno(const QString& pasta, long tamanho);

// As montarDiscoPequeno, a file system in memory that keeps no extended attributes, as FAT and
// exFAT keep none (ramfs); it keeps second names (hard links), as they do not.
QString montarDiscoSemAtributos(const QString& pasta);

// Fills the file system of `pasta` with the file `pasta/enchimento` until about `livres` bytes
// are free. Returns an empty text, or why it could not.
QString encherDisco(const QString& pasta, long livres);

} // namespace testsupport
