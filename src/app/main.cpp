/*
 * Starts the client and returns runApplication()'s exit code to the system.
 */
#include "app/composition/Startup.h"

int main(int argc, char *argv[])
{
    return pagora::app::runApplication(argc, argv);
}
