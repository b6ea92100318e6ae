// Linked with the whole of one library of the program and only what lies
// below it: building it is the check.
int main() {
    return 0;
}
