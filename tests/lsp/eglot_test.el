;;; eglot_test.el --- drives `quellin-cli --lsp' from Emacs through Eglot, in batch -*- lexical-binding: t -*-
;; Whole-document formatting and diagnostics, each held against the command line on the
;; same file.
;;
;; QUELLIN_CLI=... QUELLIN_FIXTURES=... QUELLIN_WORK=... emacs --batch -Q -l eglot_test.el

;; Debian installs Eglot as a system-wide package, which -Q leaves unloaded; where its
;; byte-compiled copy is missing, its sources serve.
(require 'package)
(package-initialize)
(unless (locate-library "eglot")
  (dolist (folder (file-expand-wildcards "/usr/share/emacs/site-lisp/elpa-src/*"))
    (add-to-list 'load-path folder)))
(require 'eglot)
(require 'flymake)

(defvar quellin-cli (getenv "QUELLIN_CLI"))
(defvar quellin-fixtures (getenv "QUELLIN_FIXTURES"))
(defvar quellin-work (file-name-as-directory (getenv "QUELLIN_WORK")))
(make-directory quellin-work t)

(define-derived-mode quellin-asp-mode prog-mode "ASP")
(define-derived-mode quellin-vbscript-mode prog-mode "VBScript")
(add-to-list 'auto-mode-alist '("\\.asp\\'" . quellin-asp-mode))
(add-to-list 'auto-mode-alist '("\\.vbs\\'" . quellin-vbscript-mode))
(add-to-list 'eglot-server-programs
             `((quellin-asp-mode quellin-vbscript-mode) . (,quellin-cli "--lsp")))
;; The work folder is the project; the client asks for two blanks a level.
(add-hook 'project-find-functions (lambda (_dir) (cons 'transient quellin-work)))
(setq eglot-sync-connect t)
(setq-default indent-tabs-mode nil tab-width 2)

(defun quellin-bytes (file)
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally file)
    (buffer-string)))

(defun quellin-copy (name prefix)
  (let ((to (concat quellin-work prefix name)))
    (copy-file (expand-file-name name quellin-fixtures) to t)
    to))

(defun quellin-expect-same (what got expected)
  (unless (equal got expected)
    (error "%s:\n--- got\n%s\n--- expected\n%s" what got expected)))

(defun quellin-visit (file)
  (let ((buffer (find-file-noselect file)))
    (with-current-buffer buffer
      (unless (eglot-current-server)
        (apply #'eglot (eglot--guess-contact)))
      (unless (eglot-managed-p) (error "Eglot does not manage %s" file)))
    buffer))

(defun quellin-formatting (name)
  (let ((file (quellin-copy name "emacs-"))
        (written (quellin-copy name "emacs-written-")))
    (call-process quellin-cli nil nil nil "--write" "--quiet" written)
    (with-current-buffer (quellin-visit file)
      (eglot-format-buffer)
      (save-buffer))
    (quellin-expect-same (concat "formatting " name) (quellin-bytes file) (quellin-bytes written))))

(defun quellin-diagnostics (name)
  (let* ((file (quellin-copy name "emacs-"))
         (listed (with-temp-buffer
                   (let ((default-directory quellin-work))
                     (call-process quellin-cli nil t nil "--lint" (concat "emacs-" name)))
                   (buffer-string))))
    (with-current-buffer (quellin-visit file)
      (let ((deadline (+ (float-time) 10)) shown)
        (while (and (null shown) (< (float-time) deadline))
          (accept-process-output nil 0.1)
          (flymake-start)
          (setq shown (flymake-diagnostics)))
        (setq shown (sort shown (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b)))))
        (quellin-expect-same
         (concat "diagnostics " name)
         (mapconcat
          (lambda (diagnostic)
            (let ((beg (flymake-diagnostic-beg diagnostic)))
              (save-excursion
                (goto-char beg)
                (format "emacs-%s:%d:%d: %s\n" name (line-number-at-pos)
                        (1+ (string-bytes (buffer-substring-no-properties (line-beginning-position) beg)))
                        ;; Eglot puts the source and the code before the message.
                        (replace-regexp-in-string "\\`quellin \\[[a-z-]+\\]: " ""
                                                  (flymake-diagnostic-text diagnostic))))))
          shown "")
         listed)))))

(condition-case failure
    (progn
      (quellin-formatting "page.asp")
      (quellin-formatting "no_final_newline.asp")
      (quellin-formatting "script.vbs")
      (quellin-diagnostics "broken.asp")
      (message "eglot: formatting and diagnostics as the command line gives them")
      (kill-emacs 0))
  (error (message "%s" (error-message-string failure))
         (kill-emacs 1)))
