// The program entry on Windows: hands the real backend to the start-up sequence.
