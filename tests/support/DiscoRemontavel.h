#pragma once

#include <QString>

namespace testsupport {

// For a child process (see ProcessoFilho), which must not have started a thread: a disk that the
// process mounts at one folder, unmounts and mounts again at another, as a desktop mounts a stick
// again at another folder when the old one is taken, in a mount namespace of its own (see
// entrarEmNamespaceDeMontagem). Where the process may (the superuser, on a machine with loop
// devices), it is a file system of its own (ext4 on a loop device, its image in `pasta`);
// elsewhere it is the folder `pasta`/disco, bound at each folder (a bind mount). Either way
// nothing is seen at a folder while the disk is mounted elsewhere.
class DiscoRemontavel {
public:
    explicit DiscoRemontavel(const QString& pasta);
    ~DiscoRemontavel();
    DiscoRemontavel(const DiscoRemontavel&) = delete;
    DiscoRemontavel& operator=(const DiscoRemontavel&) = delete;

    // Why the disk cannot be had (nothing then works), or empty.
    const QString& erro() const { return m_erro; }
    // What the disk is: "ext4 em /dev/loopN", or "pasta ligada" and why a loop device was not used.
    const QString& tipo() const { return m_tipo; }
    // Each returns an empty text, or why it failed.
    QString montar(const QString& onde);
    QString desmontar();

private:
    QString prepararLoop(const QString& pasta);

    QString m_erro;
    QString m_tipo;
    QString m_origem; // the loop device, or the folder bound
    QString m_montado;
    int m_loop = -1;
};

} // namespace testsupport
