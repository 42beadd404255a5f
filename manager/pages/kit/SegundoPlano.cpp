/*
 * Runs a blocking call on a second thread while a local event loop checks every 20 ms whether it
 * has ended. The result and the exception are plain locals, read only after the join.
 */
#include "manager/pages/kit/SegundoPlano.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace nimbral {

int32_t ChamadaEmSegundoPlano(const std::function<int32_t()>& chamada) {
  std::atomic<bool> terminou{false};
  int32_t resultado = 0;
  std::exception_ptr erro;
  std::thread trabalho([&] {
    try {
      resultado = chamada();
    } catch (...) {
      // An exception leaving a thread's function would end the process, so it is carried across.
      erro = std::current_exception();
    }
    terminou.store(true);
  });
  // Without an application there is no event loop to run, and the join alone waits.
  if (QCoreApplication::instance()) {
    QEventLoop espera;
    QTimer passo;
    passo.setInterval(20);
    QObject::connect(&passo, &QTimer::timeout, &espera, [&] {
      if (terminou.load()) espera.quit();
    });
    passo.start();
    if (!terminou.load()) espera.exec();
  }
  trabalho.join();
  if (erro) std::rethrow_exception(erro);
  return resultado;
}

}  // namespace nimbral
