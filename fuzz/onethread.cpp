// Linked into every fuzz target. Qt hands the conversion and scaling of a large picture to its
// shared pool in parts, as many threads as the machine has cores, and a pool's thread leaves
// after 30 idle seconds: which thread took which part, and what memory each made, would follow
// the machine, its load and the clock, and with them the addresses the fuzzer's compared values
// hold. One thread that stays does the same work on any machine. (The program's own job pool
// is reached by no target.)
#include <QThreadPool>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    return 0;
}
