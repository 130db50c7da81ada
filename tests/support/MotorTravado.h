#pragma once

#include <chrono>
#include <future>

namespace testsupport {

// While it lives, every attachment and creation of this process waits on its own thread until
// the object lets it go, as one does on an engine stuck on a lock of the memory that the
// computer's Firebird processes share; the connection's wait is `espera`. soltar(), or the end
// of the object, lets the held calls go on and waits until each one came back from the engine,
// for as long as the connection waited before the object (30 seconds unless set); then the
// connection's wait is what it was. Calls still out then are held by the engine itself: the
// test fails, saying so and what holds them.
class MotorTravado {
public:
    explicit MotorTravado(std::chrono::milliseconds espera);
    ~MotorTravado();
    MotorTravado(const MotorTravado&) = delete;
    MotorTravado& operator=(const MotorTravado&) = delete;

    // Whether every call came back.
    bool soltar();

private:
    std::chrono::milliseconds m_esperaAntes;
    std::promise<void> m_soltar;
    bool m_solto = false;
};

} // namespace testsupport
