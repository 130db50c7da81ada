#pragma once

#include <chrono>
#include <future>

namespace testsupport {

// While it lives, every attachment and creation of this process waits on its own thread until
// the object lets it go, as one does on an engine stuck on a lock of the memory that the
// computer's Firebird processes share; the connection's wait is `espera`. soltar(), or the end
// of the object, lets the held calls go on and waits until each one came back from the engine;
// then the connection's wait is what it was.
class MotorTravado {
public:
    explicit MotorTravado(std::chrono::milliseconds espera);
    ~MotorTravado();
    MotorTravado(const MotorTravado&) = delete;
    MotorTravado& operator=(const MotorTravado&) = delete;

    void soltar();

private:
    std::chrono::milliseconds m_esperaAntes;
    std::promise<void> m_soltar;
    bool m_solto = false;
};

} // namespace testsupport
