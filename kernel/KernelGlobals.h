#pragma once

// Brings up the kernel globals (assert stream, log object, mailer) unless they
// are up already. Anything the kernel creates lazily calls it first, so the
// globals come up before it and go after it whatever the link order.
void StartKernelGlobals();
