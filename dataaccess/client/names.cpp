// Defines a single empty function that has no effect when called.
void tzdataaccess_placeholder() {}
